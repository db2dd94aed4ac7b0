#!/usr/bin/env bash
# Whole-screen display CPU: the saver full screen with side -1 (a canvas of
# the screen's own size) on a private Xvfb server of 1920x1080, 24 bits,
# where it draws into the window's shared-memory surface. Measures the
# processor time of the whole process (every thread) over a fixed wall
# time, after a warm-up, as a fraction of one core; given a second build,
# the same for it on the same server, one after the other, and the ratio
# (goal: at most 0.5 of the build before the one-pass present). Run by hand:
#
#   bench/whole_screen_cpu.sh [BUILD_DIR] [SECONDS] [OTHER_BUILD_DIR]
#
# Skips with a message (status 0) when Xvfb is missing.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
other=${3:+$(cd "$3" && pwd)}
warmup=3
source "$(dirname "$0")/xvfb_bench_lib.sh"
bench_setup whole_screen_cpu Xvfb bc
bench_xvfb 1920x1080
bench_home

run() {
  "$1/quillfathom" --side=-1 >"$scratch/run.log" 2>&1 &
  local saver=$!
  children+=("$saver")
  bench_measure "$saver"
  kill -TERM "$saver" 2>/dev/null || true
  wait "$saver" 2>/dev/null || true
}

this=$(run "$build")
printf 'whole-screen display CPU, fraction of one core over %s s (1920x1080 Xvfb, side -1)\n' "$seconds"
printf '  this build   %.3f\n' "$this"
if [[ -n $other ]]; then
  that=$(run "$other")
  printf '  other build  %.3f   this / other %.2f\n' "$that" "$(echo "scale=3; $this / $that" | bc -l)"
fi
