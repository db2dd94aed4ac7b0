#!/usr/bin/env bash
# Two monitors' CPU: the saver on a private Xvfb server of 3840x1080 split
# into two RandR monitors of 1920x1080, side 600, once with the zoom on the
# primary alone (--every-monitor=0) and once with a zoom on each; the
# processor time of the whole process (every thread, GL's included, to the
# nanosecond) over a fixed wall time after a warm-up, and the
# second over the first (goal: at most 2.2). Both runs start from the same
# seed, so that the zooms, and what their counts cost, are the same each
# time. Then the same without a display: the processor time of 1200 steps
# (20 s of zoom) headless on two 1920x1080 monitors. Run by hand:
#
#   bench/monitors_cpu.sh [BUILD_DIR] [SECONDS]
#
# Skips with a message (status 0) when Xvfb is missing.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
warmup=3
source "$(dirname "$0")/xvfb_bench_lib.sh"
bench_setup monitors_cpu Xvfb bc
bench_xvfb 3840x1080
"$probe" monitors 1920x1080+0+0 1920x1080+1920+0 >"$scratch/monitors" 2>&1 &
children+=($!)
for ((i = 0; i < 100; i++)); do
  [[ -s $scratch/monitors ]] && break
  sleep 0.05
done
[[ $(cat "$scratch/monitors") == ready ]] || { echo "monitors_cpu: no monitors" >&2; exit 1; }

bench_home

# run ARGS...: the fraction of one core the saver with ARGS takes.
run() {
  local pid
  "$program" --seed=7 "$@" >"$scratch/saver.log" 2>&1 &
  pid=$!
  children+=("$pid")
  bench_measure "$pid"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# headless ARGS...: the processor seconds of 1200 steps headless with ARGS.
headless() {
  local TIMEFORMAT=%U+%S
  { time "$program" --headless --seed=7 --screen=1920x1080,1920x1080 "$@" \
      --input="wait:1200 key:Escape" >"$scratch/saver.log" 2>&1; } 2>"$scratch/time"
  echo "scale=3; $(cat "$scratch/time")" | bc -l
}

ratio() { echo "scale=3; $2 / $1" | bc -l; }

one=$(run --every-monitor=0)
two=$(run --every-monitor=1)
printf 'two monitors CPU, fraction of one core over %s s (3840x1080 Xvfb, two 1920x1080 monitors, side 600)\n' "$seconds"
printf '  the primary alone     %.4f\n' "$one"
printf '  a zoom on each        %.4f   %.2f of the primary alone\n' "$two" "$(ratio "$one" "$two")"
one=$(headless --every-monitor=0)
two=$(headless --every-monitor=1)
printf 'headless, processor seconds of 1200 steps (two 1920x1080 monitors, side 600)\n'
printf '  the primary alone     %.3f\n' "$one"
printf '  a zoom on each        %.3f   %.2f of the primary alone\n' "$two" "$(ratio "$one" "$two")"
printf 'goal: at most 2.20\n'
