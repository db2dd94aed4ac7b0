#!/usr/bin/env bash
# swayidle starts the saver when the seat has been idle for its timeout, in
# the background as the README shows, and activity ends it: the saver
# covers the screen within 5 s of the idle start and is gone within 2 s of a
# pointer move.
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
require_tools swayidle
start_sway
start_pointer

saver=$SWAY_HOME/bin/quillfathom
as_user swayidle -w timeout 1 "$saver >/dev/null 2>&1 &" >"$SWAY_HOME/out/swayidle.log" 2>&1 &
idle=$!
at_exit "kill -KILL $idle 2>/dev/null || true"
for ((i = 0; i < $(slow 50); i++)); do
  pid=$(pgrep -f "^$saver" | head -n 1 || true)
  [[ -z $pid ]] || break
  sleep 0.1
done
[[ -n $pid ]] || fail "swayidle did not start the saver within 5 s of idling"
sleep "$(slow 2)"
picture=$(shot idle)
read -r _ colours _ <<<"$(region_of "$picture" 0 0 1280 800)"
((colours > 20)) || fail "under swayidle the first output shows $colours colours, not the zoom"
pointer move 20 0
for ((i = 0; i < $(slow 20); i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
! kill -0 "$pid" 2>/dev/null || fail "the saver swayidle started did not end on activity"
