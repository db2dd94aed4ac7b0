#!/usr/bin/env bash
# Through SDL on sway's XWayland (as in a desktop session where both DISPLAY
# and WAYLAND_DISPLAY are set): XWayland knows nothing of the pointer until
# it is over an X window, so the saver takes the pointer's first report on
# its window as where it is: with the pointer parked the saver stays, and a
# 20-pixel move ends it.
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
