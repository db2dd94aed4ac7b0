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
program=$build/quillfathom
probe=$build/tests/sdl/x_probe
for tool in Xvfb xaos xdotool xwininfo bc; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "display_cpu: skipped: $tool is not installed"
    exit 0
  fi
done
[[ -x $program && -x $probe && -f $build/Start.bmp ]] ||
  { echo "display_cpu: build $build first (quillfathom, x_probe)" >&2; exit 1; }

scratch=$(mktemp -d)
children=()
cleanup() {
  local pid
  for pid in "${children[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$scratch/display" 2>"$scratch/xvfb.log" &
children+=($!)
for ((i = 0; i < 200; i++)); do
  [[ -s $scratch/display ]] && break
  sleep 0.05
done
[[ -s $scratch/display ]] || { echo "display_cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$scratch/display")"
unset XSCREENSAVER_WINDOW

# A home of its own: the start picture, side 600, nothing of the user's.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_DATA_HOME=$scratch/home/data
export XDG_RUNTIME_DIR=$scratch/home/runtime
mkdir -p "$XDG_CONFIG_HOME/quillfathom" "$XDG_DATA_HOME/quillfathom" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$build/Start.bmp" "$XDG_DATA_HOME/quillfathom/Start.bmp"
printf '[Options]\r\nSide=600\r\n' >"$XDG_CONFIG_HOME/quillfathom/QuilFath.ini"

ticks=$(getconf CLK_TCK)
# Processor time (user + system, all threads) of PID in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure PID: the fraction of one core PID takes over $seconds.
measure() {
  local pid=$1 t0 t1 w0 w1
  sleep "$warmup"
  kill -0 "$pid" 2>/dev/null || { echo "display_cpu: the program ended early" >&2; exit 1; }
  t0=$(cpu_ticks "$pid")
  w0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(cpu_ticks "$pid")
  w1=$(date +%s.%N)
  echo "scale=4; ($t1 - $t0) / $ticks / ($w1 - $w0)" | bc -l
}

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
