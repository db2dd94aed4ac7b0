#!/usr/bin/env bash
# Drawing into a window someone else made, as XScreenSaver hands one over:
# the screen is that window's size, a later resize shows the screen scaled
# into it, asking message boxes go to stderr, SIGTERM ends the run by that signal
# and the window is left as it was.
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

# Twice the size: the 320x240 screen is shown enlarged two times.
xdotool windowsize "$host" 640 480
x_probe wait-pixel 140 120 FF0000 5000 "$host" || fail "not scaled after the resize"
x_probe wait-pixel 380 120 00FF00 1000 "$host" || fail "green block not scaled"

kill -TERM "$demo_pid"
expect_exit "$demo_pid" 143 "after SIGTERM"
xwininfo -id "$host" | grep -q 'Map State: IsViewable' || fail "the host window was unmapped"
expect_output "$XVFB_SCRATCH/demo.out" "MessageBox 7"
grep -qx 'Quillfathom demo: Show the demo? ´' "$XVFB_SCRATCH/demo.log" ||
  fail "the box did not go to stderr"

# An id that names no window is refused before anything runs.
status=$(status_of "$QUILL_DEMO" --window-id=0x7ffffff 2>"$XVFB_SCRATCH/bad.log")
[[ $status == 1 ]] || fail "a missing window gave status $status"
grep -q 'no X window 0x7ffffff' "$XVFB_SCRATCH/bad.log" || fail "no message for a missing window"
echo "demo in a foreign window: ok"
