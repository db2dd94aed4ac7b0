#!/usr/bin/env bash
# The saver on a real X display (a private Xvfb server) with real input
# from xdotool: full screen, the first image on the screen and moving,
# F5 keeps it running, a mouse move of more than 5 pixels ends it with
# status 0.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
require_tools xdotool
e2e_setup
install_start_picture
start_xvfb 1024x768x24

spawn "$XVFB_SCRATCH/saver.out" "$XVFB_SCRATCH/saver.log" "$QUILL_BIN" \
  --input="wait:20 shot:$E2E_HOME/early.png wait:80 shot:$E2E_HOME/later.png"
saver=$SPAWNED_PID
window=$(wait_for_window Quillfathom 10) || fail "no saver window"
geometry=$(window_size "$window")
[[ $geometry == 1024x768 ]] || fail "the window is $geometry, not the display's size"

# Side 600 centred on 1024 x 768: the canvas from 212,84. Left of the start
# picture lies the field of palette index 5, (250, 20, 0); outside the
# canvas the screen is black.
x_probe wait-pixel 230 400 FA1400 10000 || fail "the first image is not on the screen"
x_probe wait-pixel 100 400 000000 1000 || fail "the screen beside the canvas is not black"

for ((i = 0; i < 200; i++)); do
  [[ -s $E2E_HOME/later.png ]] && break
  sleep 0.05
done
expect_png "$E2E_HOME/early.png"
expect_png "$E2E_HOME/later.png"
cmp -s "$E2E_HOME/early.png" "$E2E_HOME/later.png" && fail "the zoom does not move"
echo "full screen, zooming: ok"

xdotool key F5
sleep 0.5
is_running "$saver" || fail "F5 ended the saver"
xdotool mousemove 514 386
sleep 0.3
is_running "$saver" || fail "a 2-pixel move ended the saver"
echo "F5 and a small move go on: ok"

xdotool mousemove 530 386
expect_exit "$saver" 0 "after a mouse move"
echo "a mouse move ends it with status 0: ok"

# A key ends it as well.
spawn "$XVFB_SCRATCH/key.out" "$XVFB_SCRATCH/key.log" "$QUILL_BIN"
saver=$SPAWNED_PID
wait_for_window Quillfathom 10 >/dev/null || fail "no saver window for the key test"
x_probe wait-pixel 230 400 FA1400 10000 || fail "the first image is not on the screen"
xdotool key space
expect_exit "$saver" 0 "after a key"
echo "a key ends it with status 0: ok"
