#!/usr/bin/env bash
# Without a display the program must not run unseen on SDL's off-screen
# driver: no display named, or one where no server answers, ends at once
# with status 1 and one line saying why. Asked for by SDL_VIDEODRIVER, the
# off-screen driver is taken.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture

# A display number nobody serves: no socket and no lock file for it.
free=97
while [[ -e /tmp/.X11-unix/X$free || -e /tmp/.X$free-lock ]]; do free=$((free + 1)); done

while read -r what display; do
  RUN_STATUS=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${display:+DISPLAY=$display} \
    timeout --signal=KILL 5 "$QUILL_BIN" >"$E2E_HOME/run.out" 2>"$E2E_HOME/run.err" ||
    RUN_STATUS=$?
  RUN_ERR=$E2E_HOME/run.err
  expect_status 1 "$what"
  [[ $(wc -l <"$RUN_ERR") == 1 ]] || fail "$what: not one line on stderr"
  grep -q "cannot open the display" "$RUN_ERR" || fail "$what: the line does not say so"
  echo "$what: status 1, one line: ok"
done <<LIST
no-display-named
no-server-at-:$free :$free
LIST

RUN_STATUS=0
SDL_VIDEODRIVER=offscreen run_saver 20 --screen=320x240 --input="wait:20 key:A"
expect_status 0 "the off-screen driver asked for"
echo "the off-screen driver when asked for: ok"
