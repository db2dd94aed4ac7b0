#!/usr/bin/env bash
# The zoom's pace on headless sway is 60 steps a second by the clock: through
# the saver's own backend at 60 Hz and with the first output at 144 Hz (both
# outputs zooming), and through SDL on XWayland (the X11 pace), alike. Each
# run saves its view with F5 twice, five seconds apart (ten at 144 Hz, whose
# pace is held to 2%); a headless run of the same seed and side finds how
# many steps each saved view is (the zoom is the same step for step), and
# the steps between them over the time between the keys is the pace. The
# precise figures are printed; the checks are loose elsewhere, for a shared
# machine, and the own backend's pace is within 20% of the X11 one.
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
source "$(dirname "$0")/../support/view_steps_lib.sh"
require_tools Xwayland
start_sway
start_pointer

seed=7
side=600
span_seconds=5
views=$SWAY_HOME/data/quillfathom

now() { date +%s%N; }

# The lines of a parameter file that place its view.
view_of() { grep -E '^(Low|High) [XY]:=' "$1" | tr -d '\r'; }

# The view a headless run saves after N steps.
view_after() {
  view_of "$(headless_view --screen=1280x800 --side=$side --seed=$seed --input="wait:$1 key:F5 key:Escape")"
}

# Its width and height together: a step narrows one or both.
size_of() {
  awk '/^Low/ { size -= $3 } /^High/ { size += $3 } END { printf "%.17g\n", size }'
}

# Steps a second of one run of the saver (its environment in SAVER_ENV).
pace_of() {
  rm -f "$views"/QFath*.TVR
  start_saver --side=$side --seed=$seed
  wait_saver "$(slow 2)"
  [[ -z $SAVER_STATUS ]] || fail "$1: the saver ended by itself: $(saver_err)"
  local first last n
  first=$(now)
  as_user wtype -k F5
  sleep "${2:-$span_seconds}"
  last=$(now)
  as_user wtype -k F5
  for ((n = 0; n < 50; n++)); do
    [[ -f $views/QFath02.TVR ]] && break
    sleep 0.1
  done
  [[ -f $views/QFath02.TVR ]] || fail "$1: F5 saved no second view"
  kill -TERM "$SAVER_PID"
  wait_saver "$(slow 3)"
  local from to
  from=$(steps_of "$views/QFath01.TVR") || exit 1
  to=$(steps_of "$views/QFath02.TVR") || exit 1
  awk -v n=$((to - from)) -v a="$first" -v b="$last" 'BEGIN { printf "%.2f\n", n / ((b - a) / 1e9) }'
}

# One run's pace, printed and checked to be 60 within `within` (a fraction),
# over a span of `seconds`; PACE is the figure.
check_pace() {
  local within=${2:-0.1} seconds=${3:-$span_seconds}
  PACE=$(pace_of "$1" "$seconds") || exit 1
  echo "$1: $PACE steps a second"
  awk -v p="$PACE" -v w="$within" 'BEGIN { exit !(p > 60 * (1 - w) && p < 60 * (1 + w)) }' ||
    fail "$1: $PACE steps a second, not 60 within $within"
}

SAVER_ENV=()
check_pace "own backend, 60 Hz"
own=$PACE
display=$(xwayland_display)
[[ -n $display ]] || fail "sway started no XWayland"
SAVER_ENV=(DISPLAY="$display" SDL_VIDEODRIVER=x11 "${SDL_LEAKS_UNCHECKED[@]}")
check_pace "SDL on XWayland"
awk -v a="$own" -v b="$PACE" 'BEGIN { exit !(a / b > 0.8 && a / b < 1.2) }' ||
  fail "the own backend's pace $own is not within 20% of the X11 pace $PACE"
as_user SWAYSOCK="$SWAY_IPC" swaymsg output HEADLESS-1 mode 1280x800@144Hz >/dev/null
SAVER_ENV=()
check_pace "own backend, 144 Hz" 0.02 10
