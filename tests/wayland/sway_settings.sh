#!/usr/bin/env bash
# The settings on sway go through SDL as ordinary windows: the About box
# floats at its own size instead of being tiled over the output (the
# output's corners still show sway's background).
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
kill -TERM "$SAVER_PID"
wait_saver "$(slow 3)"
[[ $SAVER_STATUS == 0 ]] || fail "the settings after SIGTERM: status '${SAVER_STATUS:-still running}'"
