#!/usr/bin/env bash
# The settings on sway go through SDL as ordinary windows: the About box
# floats at its own size instead of being tiled over the output (the
# output's corners still show sway's background).
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
start_sway
start_pointer
# SDL's Wayland driver keeps some of what it allocates to the end, partly
# through libwayland-client, whose frames a sanitized build cannot unwind to
# tell SDL's from anyone's: leaks go unchecked here (the saver's own Wayland
# backend is checked in the other tests).
SAVER_ENV=(ASAN_OPTIONS=detect_leaks=0)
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
kill -TERM "$SAVER_PID"
wait_saver "$(slow 3)"
[[ $SAVER_STATUS == 0 ]] || fail "the settings after SIGTERM: status '${SAVER_STATUS:-still running}'"
