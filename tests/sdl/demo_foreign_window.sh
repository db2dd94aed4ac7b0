#!/usr/bin/env bash
# Drawing into a window someone else made, as XScreenSaver hands one over:
# the screen is that window's size, a later resize makes the screen anew at
# the new size and tells the program, which draws its scene again, asking
# message boxes go to stderr, SIGTERM ends the run by that signal and the
# window is left as it was.
set -euo pipefail
source "$(dirname "$0")/../support/xvfb_lib.sh"
require_tools xdotool
start_xvfb 800x600x24

start_host 320 240
host=$HOST

XSCREENSAVER_WINDOW=$host spawn "$XVFB_SCRATCH/demo.out" "$XVFB_SCRATCH/demo.log" "$QUILL_DEMO" box
demo_pid=$SPAWNED_PID
x_probe wait-pixel 70 60 FF0000 10000 "$host" || fail "red block not shown"
x_probe wait-pixel 300 220 000000 1000 "$host" || fail "background not black"

# Twice the size: the scene drawn again on a 640x480 screen, at its own
# size (a 320x240 screen shown enlarged would have red at 190,60 and green
# at 300,60).
xdotool windowsize "$host" 640 480
x_probe wait-pixel 190 60 00FF00 5000 "$host" || fail "the green block not redrawn after the resize"
x_probe wait-pixel 300 60 0000FF 1000 "$host" || fail "the blue block not redrawn after the resize"
x_probe wait-pixel 70 60 FF0000 1000 "$host" || fail "the red block not redrawn after the resize"
x_probe wait-pixel 600 440 000000 1000 "$host" || fail "the new part of the window not black"

kill -TERM "$demo_pid"
expect_exit "$demo_pid" 143 "after SIGTERM"
xwininfo -id "$host" | grep -q 'Map State: IsViewable' || fail "the host window was unmapped"
expect_output "$XVFB_SCRATCH/demo.out" $'MessageBox 7\nWM_DISPLAYCHANGE 640x480'
grep -qx 'Quillfathom demo: Show the demo? ´' "$XVFB_SCRATCH/demo.log" ||
  fail "the box did not go to stderr"

# An id that names no window is refused before anything runs.
status=$(status_of "$QUILL_DEMO" --window-id=0x7ffffff 2>"$XVFB_SCRATCH/bad.log")
[[ $status == 1 ]] || fail "a missing window gave status $status"
grep -q 'no X window 0x7ffffff' "$XVFB_SCRATCH/bad.log" || fail "no message for a missing window"
echo "demo in a foreign window: ok"
