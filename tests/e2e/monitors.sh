#!/usr/bin/env bash
# The saver on a display of two monitors: the zoom on the primary one, the
# other black, nothing of the desktop (a white root) left in sight, and
# input over the black monitor ending the run as over the zoom. Once with
# two RandR monitors side by side on one wide screen, as a desktop has
# them, and once with two screens joined by Xinerama, which Xvfb lays one
# over the other at 0,0.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
require_tools xdotool
e2e_setup
install_start_picture
set_side 400

# pixel X Y RRGGBB WHAT: fails unless the display shows that colour there.
expect_pixel() {
  x_probe wait-pixel "$1" "$2" "$3" 5000 || fail "$4"
}

start_saver() {
  spawn "$XVFB_SCRATCH/saver.out" "$XVFB_SCRATCH/saver.log" "$QUILL_BIN"
  saver=$SPAWNED_PID
  window=$(wait_for_window Quillfathom 10) || fail "no saver window"
}

# Side by side: 800x600 primary at 0,0 and 640x480 at 800,0.
start_xvfb 1440x600x24
x_probe root-colour FFFFFF
spawn "$XVFB_SCRATCH/monitors.out" "$XVFB_SCRATCH/monitors.err" "$X_PROBE" monitors \
  800x600+0+0 640x480+800+0
for ((i = 0; i < 100; i++)); do
  [[ -s $XVFB_SCRATCH/monitors.out ]] && break
  sleep 0.05
done
[[ $(cat "$XVFB_SCRATCH/monitors.out") == ready ]] || fail "the monitors were not set"
xdotool mousemove 400 300
start_saver
[[ $(window_size "$window") == 800x600 ]] || fail "the zoom's window is $(window_size "$window")"
# Side 400 centred on 800 x 600: the canvas from 200,100, its field red.
expect_pixel 210 300 FA1400 "the first image is not on the primary monitor"
expect_pixel 100 300 000000 "the primary monitor beside the canvas is not black"
for point in "801 1" "1120 240" "1439 479"; do
  expect_pixel ${point% *} ${point#* } 000000 "the second monitor is not black at $point"
done
x_probe grab "$E2E_HOME/side_by_side.png"
echo "side by side: the zoom on the primary, the other monitor black: ok"

xdotool mousemove 1000 300
expect_exit "$saver" 0 "after a move onto the black monitor"
# Starting with the pointer over the black monitor: a small move there is
# no move, a click there ends the run.
start_saver
expect_pixel 210 300 FA1400 "the first image is not on the primary monitor (second run)"
xdotool mousemove 1002 300
sleep 0.3
is_running "$saver" || fail "a 2-pixel move over the black monitor ended the saver"
xdotool click 1
expect_exit "$saver" 0 "after a click on the black monitor"
echo "input over the black monitor ends the saver: ok"
kill_xvfb

# Xinerama: screen 0 (640x480, the primary) over screen 1 (1024x768).
start_xvfb 640x480x24 -screen 1 1024x768x24 +xinerama
x_probe root-colour FFFFFF
xdotool mousemove 320 240
start_saver
[[ $(window_size "$window") == 640x480 ]] || fail "the zoom's window is $(window_size "$window")"
# Side 400 centred on 640 x 480: the canvas from 120,40.
expect_pixel 130 240 FA1400 "the first image is not on the primary screen"
for point in "700 100" "100 600" "1023 767"; do
  expect_pixel ${point% *} ${point#* } 000000 "screen 1 is not black at $point"
done
x_probe grab "$E2E_HOME/xinerama.png"
xdotool key space
expect_exit "$saver" 0 "after a key"
echo "xinerama: both screens covered, the zoom on the primary: ok"
