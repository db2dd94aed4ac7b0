#!/usr/bin/env bash
# Display CPU: the saver against XaoS on one private Xvfb server (1280x1024,
# 24 bits, Mesa's software GL), one after the other in one run. Measures
# the processor time of the whole process (every thread, GL's included)
# over a fixed wall time, after a warm-up:
#   - the saver full screen, side 600;
#   - the saver in a host's window covering the screen, as XScreenSaver
#     gives one (XSCREENSAVER_WINDOW);
#   - XaoS zooming on autopilot with one thread in a 600x600 window.
# and reports each as a fraction of one core and the saver's over XaoS's
# (goal: at most 0.6). Run by hand:
#
#   bench/display_cpu.sh [BUILD_DIR] [SECONDS]
#
# Skips with a message (status 0) when Xvfb, XaoS or xdotool is missing.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
warmup=3
source "$(dirname "$0")/xvfb_bench_lib.sh"
bench_setup display_cpu Xvfb xaos xdotool xwininfo bc
bench_xvfb 1280x1024
bench_home

measure() { bench_measure "$1"; }

stop() {
  kill -TERM "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

"$program" >"$scratch/full.log" 2>&1 &
saver=$!
children+=("$saver")
full=$(measure "$saver")
stop "$saver"

"$probe" window 1280 1024 >"$scratch/host" &
host=$!
children+=("$host")
for ((i = 0; i < 100; i++)); do
  [[ -s $scratch/host ]] && break
  sleep 0.05
done
XSCREENSAVER_WINDOW=$(cat "$scratch/host") "$program" >"$scratch/host.log" 2>&1 &
saver=$!
children+=("$saver")
hosted=$(measure "$saver")
stop "$saver"
stop "$host"

QT_QPA_PLATFORM=xcb xaos -threads 1 -autopilot >"$scratch/xaos.log" 2>&1 &
xaos=$!
children+=("$xaos")
window=
for ((i = 0; i < 200; i++)); do
  [[ -n $window ]] && break
  sleep 0.05
  window=$(xwininfo -root -children 2>/dev/null |
    awk '/"XaoS": \("xaos"/ { print $1; exit }')
done
[[ -n $window ]] || { echo "display_cpu: no XaoS window" >&2; exit 1; }
xdotool windowsize "$window" 600 600
peer=$(measure "$xaos")
stop "$xaos"

ratio() { echo "scale=3; $1 / $2" | bc -l; }
printf 'display CPU, fraction of one core over %s s (1280x1024 Xvfb, side 600)\n' "$seconds"
printf '  saver full screen      %.3f   %.2f of XaoS\n' "$full" "$(ratio "$full" "$peer")"
printf '  saver in a host window %.3f   %.2f of XaoS\n' "$hosted" "$(ratio "$hosted" "$peer")"
printf '  XaoS 600x600, 1 thread %.3f\n' "$peer"
printf 'goal: at most 0.60 of XaoS\n'
