#!/usr/bin/env bash
# Smooth CPU: the processor time of the whole process (every thread, GL's
# included) with Smooth 1 against Smooth 0 on a 1920x1080 screen, at side
# 600 and on the whole screen (side -1):
#   - on a private Xvfb server (Mesa's software GL), 60 steps a second,
#     as a share of one core over a fixed wall time after a warm-up;
#   - headless, the processor seconds of a run of a fixed number of steps
#     (nothing paces them there: the figure is the work itself).
# Goal: Smooth 1 at most 1.5 times Smooth 0. Run by hand:
#
#   bench/smooth_cpu.sh [BUILD_DIR] [SECONDS] [STEPS]
#
# Skips the Xvfb half with a message when Xvfb is missing.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
steps=${3:-2000}
warmup=3
source "$(dirname "$0")/xvfb_bench_lib.sh"
bench_setup smooth_cpu bc
bench_home

ratio() { echo "scale=2; $1 / $2" | bc -l; }

# headless SIDE SMOOTH: processor seconds (user + system) of STEPS steps.
headless() {
  local TIMEFORMAT='%U %S' spent
  spent=$( { time "$program" --headless --screen=1920x1080 --seed=1 --side="$1" \
    --smooth="$2" --input="wait:$steps key:Escape" >/dev/null 2>&1; } 2>&1)
  echo "$spent" | awk '{ printf "%.3f", $1 + $2 }'
}

# xvfb SIDE SMOOTH: the share of one core of the saver on the Xvfb screen.
xvfb() {
  local pid
  "$program" --seed=1 --side="$1" --smooth="$2" >"$scratch/saver.log" 2>&1 &
  pid=$!
  children+=("$pid")
  bench_measure "$pid"
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

report() {
  printf '  side %-4s Smooth 0 %-7s Smooth 1 %-7s %s times\n' "$1" "$2" "$3" "$(ratio "$3" "$2")"
}

printf 'smooth CPU, 1920x1080 (goal: Smooth 1 at most 1.5 times Smooth 0)\n'
printf 'headless, processor seconds of %s steps\n' "$steps"
for side in 600 -1; do
  report "$side" "$(headless "$side" 0)" "$(headless "$side" 1)"
done

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "smooth_cpu: Xvfb half skipped: Xvfb is not installed"
  exit 0
fi
bench_xvfb 1920x1080
printf 'Xvfb, share of one core over %s s\n' "$seconds"
for side in 600 -1; do
  report "$side" "$(xvfb "$side" 0)" "$(xvfb "$side" 1)"
done
