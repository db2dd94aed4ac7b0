#!/usr/bin/env bash
# The saver on headless sway with two outputs, the pointer parked on the
# first before the start: it stays (the pointer's first report is where it
# is, no move), covers both outputs with a zoom on each (and a third that
# comes later with one of its own), lets a drift of 3 pixels pass
# and ends at 6 in all; and a key, a click and a 20-pixel move each end a
# fresh run with status 0. Through SDL too, the parked pointer is no move
# and a 20-pixel one is.
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
start_sway
start_pointer

start_saver
wait_saver "$(slow 5)"
[[ -z $SAVER_STATUS ]] ||
  fail "with the pointer parked the saver ended by itself after $SAVER_SECONDS s (status $SAVER_STATUS)"
picture=$(shot both)
read -r _ colours _ black _ total <<<"$(region_of "$picture" 0 0 1280 800)"
((colours > 20)) || fail "the first output shows $colours colours, not the zoom"
read -r _ colours _ black _ total <<<"$(region_of "$picture" 1280 0 1024 768)"
((colours > 20)) || fail "the second output shows $colours colours, not the zoom"
# An output that comes during the run is covered too (sway puts it to the
# right of the others, 1920x1080), with a zoom of its own: polled, for the
# saver lays its zooms out anew as soon as the compositor has configured it.
as_user SWAYSOCK="$SWAY_IPC" swaymsg create_output >/dev/null
for ((n = 0; n < $(slow 30); n++)); do
  sleep 0.1
  picture=$(shot third)
  read -r _ colours _ <<<"$(region_of "$picture" 2304 0 1920 1080)"
  ((colours > 20)) && break
done
((colours > 20)) || fail "the output that came later shows $colours colours, not a zoom"
pointer move 3 0
wait_saver "$(slow 1)"
[[ -z $SAVER_STATUS ]] || fail "a move of 3 pixels ended the saver"
pointer move 3 0
wait_saver "$(slow 2)"
[[ $SAVER_STATUS == 0 ]] || fail "6 pixels from the start: status '${SAVER_STATUS:-still running}', not 0"

for action in "wtype a" "pointer click" "pointer move 20 0"; do
  start_saver
  wait_saver "$(slow 2)"
  [[ -z $SAVER_STATUS ]] || fail "before \"$action\" the saver ended by itself (status $SAVER_STATUS)"
  if [[ $action == wtype* ]]; then as_user $action; else $action; fi
  wait_saver "$(slow 2)"
  [[ $SAVER_STATUS == 0 ]] || fail "after \"$action\": status '${SAVER_STATUS:-still running}', not 0"
done

# Through SDL on the same compositor (a full-screen window), the parked
# pointer's first report is no move either, and a 20-pixel move still ends it.
SAVER_ENV=("${SDL_ON_WAYLAND[@]}")
parked_then_moved "through SDL"
