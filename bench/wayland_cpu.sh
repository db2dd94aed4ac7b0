#!/usr/bin/env bash
# Wayland CPU: the saver on one headless sway (pixman renderer, outputs of
# 1280x800 and 1024x768), side 600, through its own layer-shell backend and
# then through SDL (SDL_VIDEODRIVER=wayland, whose drawing goes through GL on
# the processor), one after the other in one run. Measures the processor
# time of the saver's process (every thread) and of the compositor over a
# fixed wall time after a warm-up, as fractions of one core, and the own
# backend's over SDL's (goal: at most 0.1). Both paths run the zoom at the
# step clock's 60 steps a second, so both figures are for the same work.
# The own backend runs once with the zoom on the first output alone
# (--every-monitor=0, the figure set against SDL's) and once with a zoom on
# each: the two outputs' time over one's is the two-monitor ratio (goal: at
# most 2.2).
# Run by hand, as root or as a user sway accepts:
#
#   bench/wayland_cpu.sh [BUILD_DIR] [SECONDS]
#
# Skips with a message (status 0) when sway, grim or wtype is missing.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
warmup=3
for tool in sway grim wtype; do
  command -v "$tool" >/dev/null || { echo "wayland_cpu: skipped: $tool is not installed"; exit 0; }
done
export QUILL_BIN=$build/quillfathom QUILL_START_BMP=$build/Start.bmp
export VIRTUAL_POINTER=$build/tests/wayland/virtual_pointer SHOT_PROBE=$build/tests/wayland/shot_probe
[[ -x $QUILL_BIN && -x $VIRTUAL_POINTER && -f $QUILL_START_BMP ]] ||
  { echo "wayland_cpu: build $build first (quillfathom, virtual_pointer)" >&2; exit 1; }
source "$(dirname "$0")/../tests/wayland/sway_lib.sh"

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

start_sway
start_pointer
declare -A saver_cpu
for path in one two sdl; do
  SAVER_ENV=()
  [[ $path != sdl ]] || SAVER_ENV=(SDL_VIDEODRIVER=wayland)
  every=1
  [[ $path != one ]] || every=0
  start_saver --side=600 --every-monitor=$every
  sleep "$warmup"
  is_running "$SAVER_PID" || fail "$path: the saver ended during the warm-up: $(saver_err)"
  saver0=$(ticks "$SAVER_PID")
  sway0=$(ticks "$SWAY_PID")
  sleep "$seconds"
  saver1=$(ticks "$SAVER_PID")
  sway1=$(ticks "$SWAY_PID")
  saver_cpu[$path]=$(awk -v a="$saver0" -v b="$saver1" -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%.3f", (b - a) / hz / s }')
  sway_cpu=$(awk -v a="$sway0" -v b="$sway1" -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%.3f", (b - a) / hz / s }')
  printf 'wayland_cpu: %-4s saver %s of a core, compositor %s\n' "$path" "${saver_cpu[$path]}" "$sway_cpu"
  kill -TERM "$SAVER_PID"
  wait_saver 3
done
awk -v a="${saver_cpu[one]}" -v b="${saver_cpu[sdl]}" \
  'BEGIN { printf "wayland_cpu: own backend / SDL = %.3f (goal: at most 0.1)\n", (b > 0 ? a / b : 0) }'
awk -v a="${saver_cpu[two]}" -v b="${saver_cpu[one]}" \
  'BEGIN { printf "wayland_cpu: two outputs / one = %.2f (goal: at most 2.2)\n", (b > 0 ? a / b : 0) }'
