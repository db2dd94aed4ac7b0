#!/usr/bin/env bash
# The saver on a display of two monitors. With --every-monitor=0: the zoom
# on the primary one, the other black, nothing of the desktop (a white
# root) left in sight, and input over the black monitor ending the run as
# over the zoom; once with two RandR monitors side by side on one wide
# screen, as a desktop has them, and once with two screens joined by
# Xinerama, which Xvfb lays one over the other at 0,0. By default: each
# monitor a zoom of its own, and a move over either, from either, ending
# the run, measured in the desktop's layout. Monitors that change under
# the saver are followed, in both modes.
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

# start_saver ARGS...: the saver with ARGS, its window found.
start_saver() {
  spawn "$XVFB_SCRATCH/saver.out" "$XVFB_SCRATCH/saver.log" "$QUILL_BIN" "$@"
  saver=$SPAWNED_PID
  window=$(wait_for_window Quillfathom 10) || fail "no saver window"
}

# set_monitors GEOMETRY...: RandR monitors on the running Xvfb.
set_monitors() {
  rm -f "$XVFB_SCRATCH/monitors.out"
  spawn "$XVFB_SCRATCH/monitors.out" "$XVFB_SCRATCH/monitors.err" "$X_PROBE" monitors "$@"
  for ((i = 0; i < 100; i++)); do
    [[ -s $XVFB_SCRATCH/monitors.out ]] && break
    sleep 0.05
  done
  [[ $(cat "$XVFB_SCRATCH/monitors.out") == ready ]] || fail "the monitors were not set"
  monitors_probe=$SPAWNED_PID
}

# Side by side: 800x600 primary at 0,0 and 640x480 at 800,0.
start_xvfb 1440x600x24
x_probe root-colour FFFFFF
set_monitors 800x600+0+0 640x480+800+0
xdotool mousemove 400 300
start_saver --every-monitor=0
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
start_saver --every-monitor=0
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
start_saver --every-monitor=0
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
kill_xvfb

# Every monitor: one wide screen split into two RandR monitors, 1920x1080
# each, side by side; side 400 centred on each.
start_xvfb 3840x1080x24
x_probe root-colour FFFFFF
set_monitors 1920x1080+0+0 1920x1080+1920+0
xdotool mousemove 960 540
spawn "$XVFB_SCRATCH/wm.out" "$XVFB_SCRATCH/wm.err" "$X_PROBE" wm-requests
for ((i = 0; i < 100; i++)); do
  [[ -s $XVFB_SCRATCH/wm.out ]] && break
  sleep 0.05
done
start_saver --seed=7
[[ $(window_size "$window") == 3840x1080 ]] || fail "the zoom's window is $(window_size "$window")"
# The window manager is asked to make the window full screen across both
# monitors: from the top, bottom and left of monitor 0 to the right of 1.
for ((i = 0; i < 100; i++)); do
  grep -qx "fullscreen $window" "$XVFB_SCRATCH/wm.out" && break
  sleep 0.05
done
grep -qx "monitors $window 0 0 0 1" "$XVFB_SCRATCH/wm.out" ||
  fail "no full-screen request across both monitors: $(cat "$XVFB_SCRATCH/wm.out")"
grep -qx "fullscreen $window" "$XVFB_SCRATCH/wm.out" ||
  fail "no request for the full-screen state: $(cat "$XVFB_SCRATCH/wm.out")"
expect_pixel 770 540 FA1400 "the first image is not on the primary monitor"
expect_pixel 2690 540 FA1400 "the first image is not on the other monitor"
for point in "100 100" "1919 540" "1920 540" "3839 1079"; do
  expect_pixel ${point% *} ${point#* } 000000 "beside the canvases is not black at $point"
done
# The two zooms part at the first spot drawn at random: the canvases, at
# 760,340 and 2680,340, differ within a few cycles.
for ((try = 0; try < 30; try++)); do
  sleep 0.5
  x_probe grab "$E2E_HOME/every.png"
  "$SAME_PART" "$E2E_HOME/every.png" 760,340 "$E2E_HOME/every.png" 2680,340 400,400 2>/dev/null ||
    break
done
((try < 30)) || fail "both monitors show the same zoom after 15 s"
xdotool mousemove_relative 10 0
expect_exit "$saver" 0 "after a 10-pixel move over the primary"
echo "every monitor a zoom of its own, full screen across both, a move over the primary ends it: ok"

# The pointer starting over the other monitor: sideways moves there are
# measured in the desktop's layout, not held at an edge.
for mode in 1 0; do
  for move in 10 -10 1870; do
    xdotool mousemove 2880 540
    start_saver --every-monitor=$mode
    sleep 0.3
    is_running "$saver" || fail "--every-monitor=$mode: ended before the move"
    if ((move == 1870)); then xdotool mousemove 1010 540; else xdotool mousemove_relative -- $move 0; fi
    expect_exit "$saver" 0 "--every-monitor=$mode: after a sideways move of $move from 2880,540"
  done
done
# A 2-pixel move there is none.
xdotool mousemove 2880 540
start_saver
sleep 0.3
xdotool mousemove_relative 2 0
sleep 0.3
is_running "$saver" || fail "a 2-pixel move over the other monitor ended the saver"
xdotool key space
expect_exit "$saver" 0 "after a key"
echo "moves over the other monitor are measured in the desktop's layout: ok"
kill_xvfb

# The monitors change under a running saver (RandR monitors set anew, which
# brings no event): within a second or two each monitor's canvas lies on
# its new size, centred, and the change is no move.
start_xvfb 1440x600x24
x_probe root-colour FFFFFF
set_monitors 800x600+0+0 640x480+800+0
xdotool mousemove 400 300
start_saver --seed=7
# Side 400: the canvases from 200,100 and 920,40.
expect_pixel 590 300 FA1400 "before the change, the primary's canvas does not reach 590"
expect_pixel 1310 300 FA1400 "before the change, the other canvas does not reach 1310"
kill_own KILL "$monitors_probe"
set_monitors 720x600+0+0 720x600+720+0
# Now from 160,100 and 880,100.
expect_pixel 580 300 000000 "after the change, the primary's canvas is not laid on 720x600"
expect_pixel 1300 300 000000 "after the change, the other canvas is not laid on 720x600"
expect_pixel 170 300 FA1400 "after the change, the primary's canvas does not start at 160"
expect_pixel 890 300 FA1400 "after the change, the other canvas does not start at 880"
is_running "$saver" || fail "the change of the monitors ended the saver"
xdotool mousemove_relative 2 0
sleep 0.3
is_running "$saver" || fail "a 2-pixel move after the change ended the saver"
xdotool mousemove_relative 10 0
expect_exit "$saver" 0 "after a 10-pixel move once the monitors changed"
echo "monitors that change under the saver get their canvases laid anew: ok"
kill_xvfb

# The same change with --every-monitor=0: the zoom's window follows the
# primary to its new size, its canvas laid on it, and black windows cover
# the other monitor as it is now (its new part too), the change no move.
start_xvfb 1440x600x24
x_probe root-colour FFFFFF
set_monitors 800x600+0+0 640x480+800+0
xdotool mousemove 400 300
start_saver --every-monitor=0 --seed=7
expect_pixel 590 300 FA1400 "before the change, the primary's canvas does not reach 590"
expect_pixel 1439 599 FFFFFF "before the change, the desktop shows below the smaller monitor"
kill_own KILL "$monitors_probe"
set_monitors 720x600+0+0 720x600+720+0
expect_pixel 580 300 000000 "after the change, the primary's canvas is not laid on 720x600"
expect_pixel 170 300 FA1400 "after the change, the primary's canvas does not start at 160"
for point in "721 1" "760 300" "1439 599"; do
  expect_pixel ${point% *} ${point#* } 000000 "after the change, the other monitor is not black at $point"
done
[[ $(window_size "$window") == 720x600 ]] || fail "after the change the zoom's window is $(window_size "$window")"
is_running "$saver" || fail "the change of the monitors ended the saver"
xdotool mousemove_relative 2 0
sleep 0.3
is_running "$saver" || fail "a 2-pixel move after the change ended the saver"
xdotool mousemove 1000 300
expect_exit "$saver" 0 "after a move onto the other monitor once the monitors changed"
echo "with --every-monitor=0 the primary's zoom and the black windows follow the monitors: ok"
kill_xvfb

# One monitor at the start, two later: by default the window then goes
# over both, each with a zoom of its own.
start_xvfb 1440x600x24
x_probe root-colour FFFFFF
xdotool mousemove 720 300
start_saver --seed=7
# Side 400 on the whole 1440 x 600: the canvas from 520,100.
expect_pixel 530 300 FA1400 "before the change, the canvas is not on the whole screen"
set_monitors 800x600+0+0 640x480+800+0
expect_pixel 210 300 FA1400 "after the change, the primary's canvas does not start at 200"
expect_pixel 1310 300 FA1400 "after the change, the new monitor has no zoom"
expect_pixel 1439 599 000000 "after the change, the desktop shows beside the smaller monitor"
[[ $(window_size "$window") == 1440x600 ]] || fail "after the change the zoom's window is $(window_size "$window")"
xdotool mousemove_relative 2 0
sleep 0.3
is_running "$saver" || fail "a 2-pixel move after the change ended the saver"
xdotool mousemove_relative 10 0
expect_exit "$saver" 0 "after a 10-pixel move once a monitor came"
echo "a monitor that comes gets a zoom of its own: ok"
