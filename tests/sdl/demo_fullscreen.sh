#!/usr/bin/env bash
# The demo covering an Xvfb display: its scene reaches the X server, and
# real moves, clicks and keys arrive as the desktop's messages, with no
# move reported for the window appearing under the pointer.
set -euo pipefail
source "$(dirname "$0")/../support/xvfb_lib.sh"
require_tools xdotool
start_xvfb 800x600x24

spawn "$XVFB_SCRATCH/demo.out" "$XVFB_SCRATCH/demo.log" "$QUILL_DEMO"
demo_pid=$SPAWNED_PID
window=$(wait_for_window Quillfathom 10) || fail "no demo window"
geometry=$(window_size "$window")
[[ $geometry == 800x600 ]] || fail "the window is $geometry, not the display's size"

# The blocks of the scene and one enlarged ramp pixel (index 0: 00FF00).
x_probe wait-pixel 70 60 FF0000 10000 || fail "red block not shown"
x_probe wait-pixel 190 60 00FF00 1000 || fail "green block not shown"
x_probe wait-pixel 310 60 0000FF 1000 || fail "blue block not shown"
x_probe wait-pixel 21 121 00FF00 1000 || fail "ramp not shown"
x_probe wait-pixel 700 500 000000 1000 || fail "background not black"

xdotool mousemove 100 50 click 1 mousemove 102 50 click 3
xdotool key shift
xdotool key alt+F4
expect_exit "$demo_pid" 0 "the demo"

expected=$'WM_MOUSEMOVE 100,50\nWM_LBUTTONDOWN 100,50\nWM_MOUSEMOVE 102,50\nWM_RBUTTONDOWN 102,50\nWM_KEYDOWN 0x10\nWM_SYSKEYDOWN 0x12\nWM_SYSKEYDOWN 0x73'
expect_output "$XVFB_SCRATCH/demo.out" "$expected"
echo "demo full screen: ok"

# A scripted move on the display warps the real pointer too; that brings
# no second move message.
spawn "$XVFB_SCRATCH/script.out" "$XVFB_SCRATCH/script.log" "$QUILL_DEMO" \
  --input="wait:1 move:300,200 lclick key:A"
expect_exit "$SPAWNED_PID" 0 "the scripted demo"
expect_output "$XVFB_SCRATCH/script.out" $'WM_MOUSEMOVE 300,200\nWM_LBUTTONDOWN 300,200\nWM_KEYDOWN 0x41'
echo "scripted input on the display: ok"
