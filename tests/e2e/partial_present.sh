#!/usr/bin/env bash
# The display is given only what changed since the last present, and still
# all of it: after F5 the X server shows exactly a picture the saver's
# screen held (the canvas of one step, the black around it, the saved line
# under it), as the screen shots of the same run have it. Full screen and
# in a host's window.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture
start_xvfb 1024x768x24

# shown_as_shot NAME WINDOW COVER [ENV...]: runs the saver, takes screen
# shots at every step after F5 and grabs WINDOW (root: the display)
# meanwhile; each grab must be one of the shots exactly. COVER: a window is
# laid over WINDOW and taken away again before the grabs, so that all it
# hid (the saved line too, drawn only once) must be shown again.
shown_as_shot() {
  local name=$1 window=$2 cover=$3
  shift 3
  local shots=$E2E_HOME/$name
  mkdir -p "$shots"
  local script="wait:20 key:F5 wait:2" i
  for ((i = 0; i < 90; i++)); do script+=" shot:$shots/$(printf %02d "$i").png wait:1"; done
  spawn "$XVFB_SCRATCH/$name.out" "$XVFB_SCRATCH/$name.log" env "$@" "$QUILL_BIN" \
    --input="$script key:A"
  local saver=$SPAWNED_PID grabs=0
  for ((i = 0; i < 400; i++)); do
    [[ -s $shots/00.png ]] && break
    sleep 0.05
  done
  [[ -s $shots/00.png ]] || fail "$name: no shots"
  if [[ $cover == cover ]]; then
    local host=$HOST
    start_host 1024 768
    kill -TERM "$HOST_PID"
    HOST=$host
    sleep 0.2
  fi
  # Grabs only while shots are still being taken, so that what is shown
  # has a shot.
  for ((i = 0; i < 3; i++)); do
    [[ -e $shots/80.png ]] && break
    x_probe grab "$shots/grab$i.png" $window || fail "$name: cannot grab the display"
    grabs=$((grabs + 1))
    sleep 0.1
  done
  ((grabs > 0)) || fail "$name: the shots went by before a grab"
  expect_exit "$saver" 0 "$name: the saver"
  for ((i = 0; i < grabs; i++)); do
    x_probe match "$shots/grab$i.png" "$shots"/[0-9]*.png >/dev/null ||
      fail "$name: the display shows no picture the screen held"
  done
}

shown_as_shot full "" -
echo "full screen, after F5: the display is the screen: ok"

# As large as the display, so that the saved line lies inside it.
start_host 1024 768
shown_as_shot host "$HOST" cover XSCREENSAVER_WINDOW="$HOST"
echo "a host's window, after F5 and an expose: the window is the screen: ok"
