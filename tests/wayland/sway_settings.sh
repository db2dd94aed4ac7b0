#!/usr/bin/env bash
# The settings on sway go through SDL as ordinary windows: the About box
# floats at its own size instead of being tiled over the output (the
# output's corners still show sway's background); a drag by its caption
# moves its window (the compositor's move, as no client places its windows
# on Wayland), and its close box still closes it.
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
start_sway
start_pointer
SAVER_ENV=("${SDL_LEAKS_UNCHECKED[@]}")
start_saver /c
for ((i = 0; i < $(slow 50); i++)); do
  tree=$(as_user SWAYSOCK="$SWAY_IPC" swaymsg -t get_tree)
  grep -q '"app_id": "quillfathom"' <<<"$tree" && break
  sleep 0.1
done
grep -q '"app_id": "quillfathom"' <<<"$tree" || fail "no window of the settings within 5 s"
grep -q '"type": "floating_con"' <<<"$tree" || fail "the settings' window is tiled, not floating"
sleep "$(slow 0.5)"
picture=$(shot settings)
read -r _ colours _ black _ <<<"$(region_of "$picture" 0 0 100 100)"
((colours == 1 && black == 0)) || fail "the settings cover the output's corner"

# The About box's window in the layout: x, y, width.
about_window() {
  as_user SWAYSOCK="$SWAY_IPC" swaymsg -t get_tree | awk '
    /"rect": \{/ { in_rect = 1; next }
    in_rect && /"x":/ { gsub(/[^0-9-]/, ""); x = $0 }
    in_rect && /"y":/ { gsub(/[^0-9-]/, ""); y = $0 }
    in_rect && /"width":/ { gsub(/[^0-9-]/, ""); w = $0; in_rect = 0 }
    /"app_id": "quillfathom"/ { print x, y, w; exit }'
}
read -r x y width <<<"$(about_window)"
pointer abs $((x + 40)) $((y + 8)) 2304 800
# The compositor's move begins once the client has asked for it, an
# answer to the press: moves before that would only move the pointer.
pointer press
sleep "$(slow 0.3)"
for step in 1 2 3 4 5; do
  pointer move 20 8
  sleep 0.05
done
pointer release
for ((i = 0; i < $(slow 30); i++)); do
  read -r moved_x moved_y _ <<<"$(about_window)"
  ((moved_x == x + 100 && moved_y == y + 40)) && break
  sleep 0.1
done
((moved_x == x + 100 && moved_y == y + 40)) ||
  fail "a drag by 100,40 on the caption took the About box from $x,$y to $moved_x,$moved_y"
pointer abs $((moved_x + width - 10)) $((moved_y + 8)) 2304 800
pointer click
wait_saver "$(slow 3)"
[[ $SAVER_STATUS == 0 ]] || fail "the About box's close box: status '${SAVER_STATUS:-still running}'"
