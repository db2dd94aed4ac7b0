#!/usr/bin/env bash
# Pointer moves on headless sway are the desktop's: a 2-point move across
# the border of the two outputs, either way, whether they stand side by
# side, one above the other or at different scales, leaves the saver
# running, and 20 more points end it.
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
start_sway
start_pointer

swaymsg_() { as_user SWAYSOCK="$SWAY_IPC" swaymsg "$@" >/dev/null; }

# Across the border, either way: HEADLESS-1 is 1280x800, HEADLESS-2
# (1024x768) to its right, below it, or to its right at scale 2 (512x384
# points, a point two of its pixels). The screen has the outputs side by
# side whatever the desktop's layout; a move is measured as the desktop's.
# Each row: HEADLESS-2's scale and place, the layout's size in points, the
# start and the 2-point step.
while read -r scale px py width height x y dx dy; do
  place="scale $scale pos $px $py"
  swaymsg_ output HEADLESS-2 $place
  pointer abs "$x" "$y" "$width" "$height"
  start_saver --side=600
  wait_saver "$(slow 2)"
  [[ -z $SAVER_STATUS ]] || fail "$place, at $x,$y: the saver ended by itself (status $SAVER_STATUS)"
  pointer move "$dx" "$dy"
  wait_saver "$(slow 2)"
  [[ -z $SAVER_STATUS ]] || fail "$place: a 2-point move across the border from $x,$y ended the saver"
  pointer move $((dx * 10)) $((dy * 10))
  wait_saver "$(slow 2)"
  [[ $SAVER_STATUS == 0 ]] ||
    fail "$place: 20 more points from $x,$y: status '${SAVER_STATUS:-still running}', not 0"
done <<'ROWS'
1 1280 0 2304 800 1279 400 2 0
1 1280 0 2304 800 1281 400 -2 0
1 0 800 1280 1568 400 799 0 2
1 0 800 1280 1568 400 801 0 -2
2 1280 0 1792 800 1279 200 2 0
2 1280 0 1792 800 1281 200 -2 0
ROWS
