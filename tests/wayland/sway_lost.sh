#!/usr/bin/env bash
# The compositor killed under the saver, early (0.5 s: the first picture is
# still being made) and late (5 s: zooming), on the saver's own backend and
# on the SDL path: one line and status 1 within a second each time (times
# stretched by QUILL_SLOWDOWN in a sanitized build).
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
line="quillfathom: lost the connection to the Wayland compositor"

for path in own sdl; do
  for delay in 0.5 5; do
    SAVER_ENV=()
    [[ $path == own ]] || SAVER_ENV=("${SDL_ON_WAYLAND[@]}")
    start_sway
    start_pointer
    start_saver
    sleep "$(slow "$delay")"
    is_running "$SAVER_PID" || fail "$path, $delay s: the saver ended before the compositor did"
    kill_sway
    SAVER_STARTED=$(date +%s%N)
    wait_saver "$(slow 1)"
    [[ $SAVER_STATUS == 1 ]] ||
      fail "$path, compositor gone at $delay s: status '${SAVER_STATUS:-still running after 1 s}', not 1"
    [[ $(saver_err) == "$line" ]] ||
      fail "$path, compositor gone at $delay s: stderr is \"$(saver_err)\", not the one line"
  done
done
