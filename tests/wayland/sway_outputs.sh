#!/usr/bin/env bash
# Output changes on headless sway are no input: with the pointer resting on
# the zoom's output, a new scale, a new mode, an output added and the zoom's
# output gone each leave the saver running, with no cursor over it, and a
# 20-pixel move still ends it. A new mode shows the zoom in the middle, never
# stretched; at scale 1.5 the canvas has its 600 real pixels.
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
start_sway
start_pointer

swaymsg_() { as_user SWAYSOCK="$SWAY_IPC" swaymsg "$@" >/dev/null; }
layout_reset() { swaymsg_ output HEADLESS-1 mode 1280x800 scale 1 position 0 0; }

# No cursor at shot position X,Y (outside the canvas, where the screen is
# black): sway draws a cursor it shows into every screenshot.
no_cursor_at() {
  local picture colours black total
  picture=$(shot cursor)
  read -r _ colours _ black _ total <<<"$(region_of "$picture" "$1" "$2" 24 24)"
  ((black == total))
}

# Each change with the pointer at 100,100 on HEADLESS-1, left of the canvas;
# an output added comes last, for it widens the layout the pointer's
# absolute positions span.
change_then_move() {
  local change=$1 x=${2:-} y=${3:-}
  layout_reset
  pointer abs 100 100 2304 800
  start_saver --side=600
  wait_saver "$(slow 2)"
  [[ -z $SAVER_STATUS ]] || fail "before \"$change\" the saver ended by itself (status $SAVER_STATUS)"
  no_cursor_at 100 100 || fail "before \"$change\" the cursor shows"
  swaymsg_ $change
  wait_saver "$(slow 2)"
  [[ -z $SAVER_STATUS ]] || fail "\"$change\" ended the saver (status $SAVER_STATUS)"
  [[ -z $x ]] || no_cursor_at "$x" "$y" || fail "after \"$change\" the cursor shows"
  if [[ $change == *mode* ]]; then
    # The 1280x800 screen in the middle of 1920x1080: 320 black columns on
    # the left, the canvas's 600 in the middle.
    picture=$(shot mode)
    read -r _ colours _ black _ total <<<"$(region_of "$picture" 0 0 316 1080)"
    ((black == total)) || fail "after a new mode the screen is stretched: $black of $total black at the left"
    read -r _ colours _ black _ total <<<"$(region_of "$picture" 670 300 580 480)"
    ((colours > 20)) || fail "after a new mode the zoom is not in the middle: $colours colours"
  fi
  pointer move 20 0
  wait_saver "$(slow 2)"
  [[ $SAVER_STATUS == 0 ]] ||
    fail "after \"$change\", a 20-pixel move: status '${SAVER_STATUS:-still running}', not 0"
}

# At scale 2 the shot is drawn at twice the layout's points.
change_then_move "output HEADLESS-1 scale 2" 200 200
change_then_move "output HEADLESS-1 mode 1920x1080" 100 100

# A fractional scale: the screen is the output's real 1280x800, the canvas
# 600 of its pixels (columns 340 ... 939), shown at them.
layout_reset
swaymsg_ output HEADLESS-1 scale 1.5
pointer abs 300 300 2304 800
start_saver --side=600
wait_saver "$(slow 2)"
[[ -z $SAVER_STATUS ]] || fail "at scale 1.5 the saver ended by itself (status $SAVER_STATUS)"
picture=$(shot fractional)
read -r _ colours _ black _ total <<<"$(region_of "$picture" 344 100 12 600)"
((black < total / 2)) || fail "at scale 1.5 the canvas is narrower than 600 pixels"
read -r _ colours _ black _ total <<<"$(region_of "$picture" 300 100 30 600)"
((black == total)) || fail "at scale 1.5 the canvas is wider than 600 pixels"
kill -TERM "$SAVER_PID"
wait_saver "$(slow 3)"
layout_reset


change_then_move create_output 100 100
# The zoom's output gone: the zoom goes on on the next one, where the
# compositor puts the pointer.
change_then_move "output HEADLESS-1 disable"
