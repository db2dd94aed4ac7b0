#!/usr/bin/env bash
# Through SDL on sway's XWayland (as on a Wayland desktop where both DISPLAY
# and WAYLAND_DISPLAY are set): XWayland reports the pointer where it last
# knew it until the compositor says where it is over the new windows, so
# what the pointer reports as the saver's windows show only anchors: with
# the pointer parked the saver stays, and a 20-pixel move ends it.
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
require_tools Xwayland
start_sway
start_pointer
display=$(xwayland_display)
[[ -n $display ]] || fail "sway started no XWayland"
SAVER_ENV=(DISPLAY="$display" SDL_VIDEODRIVER=x11 "${SDL_LEAKS_UNCHECKED[@]}")
for round in 1 2; do
  parked_then_moved "XWayland, round $round"
  pointer move -20 0
done
