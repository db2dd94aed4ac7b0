#!/usr/bin/env bash
# --screen=WxH opens a window of that size instead of covering the
# display; the window manager's close request ends the demo the orderly
# way.
set -euo pipefail
source "$(dirname "$0")/../support/xvfb_lib.sh"
require_tools xdotool
start_xvfb 800x600x24

spawn "$XVFB_SCRATCH/demo.out" "$XVFB_SCRATCH/demo.log" "$QUILL_DEMO" --screen=400x300
demo_pid=$SPAWNED_PID
window=$(wait_for_window Quillfathom 10) || fail "no demo window"
geometry=$(window_size "$window")
[[ $geometry == 400x300 ]] || fail "the window is $geometry"
x_probe wait-pixel 70 60 FF0000 10000 "$window" || fail "red block not shown"

xdotool mousemove --window "$window" 100 80
xdotool key ctrl
x_probe close "$window" || fail "cannot send the close request"
expect_exit "$demo_pid" 0 "the demo"
expect_output "$XVFB_SCRATCH/demo.out" $'WM_MOUSEMOVE 100,80\nWM_KEYDOWN 0x11'
echo "demo --screen window: ok"

# A --screen larger than the display is cut to the display's size.
spawn "$XVFB_SCRATCH/big.out" "$XVFB_SCRATCH/big.log" "$QUILL_DEMO" --screen=16384x16384
big_pid=$SPAWNED_PID
window=$(wait_for_window Quillfathom 10) || fail "no window for the oversized screen"
geometry=$(window_size "$window")
[[ $geometry == 800x600 ]] || fail "the oversized window is $geometry, not the display's 800x600"
x_probe close "$window" || fail "cannot send the close request"
expect_exit "$big_pid" 0 "the demo with an oversized screen"
echo "demo --screen larger than the display: ok"
