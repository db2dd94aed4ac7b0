#!/usr/bin/env bash
# Inside XScreenSaver: the saver draws into the window it is given, as many
# copies as the host starts, the picture no larger than the window's shorter
# side, is no saver for --stop to end, and ends the orderly way on SIGTERM,
# by that signal.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture
start_xvfb 1280x1024x24

start_host 640 480
first=$HOST

# As XScreenSaver starts a hack: the window in the environment.
XSCREENSAVER_WINDOW=$first spawn "$XVFB_SCRATCH/a.out" "$XVFB_SCRATCH/a.log" "$QUILL_BIN"
a=$SPAWNED_PID
# Side 600 on 640 x 480 is cut to 480: the canvas from 80,0, all of it in
# the window; the field at 90,240 and at 90,470.
x_probe wait-pixel 90 240 FA1400 10000 "$first" || fail "nothing drawn into the given window"
x_probe wait-pixel 90 470 FA1400 1000 "$first" || fail "the picture's bottom is cut off"
x_probe wait-pixel 75 240 000000 1000 "$first" || fail "the window beside the canvas is not black"

# --stop ends this user's own saver only: a copy in a host's window is the
# host's to end.
status=0
"$QUILL_BIN" --stop >"$E2E_HOME/stop.out" 2>&1 || status=$?
[[ $status == 1 ]] || fail "--stop beside a host's copy: status $status"
sleep 0.2
is_running "$a" || fail "--stop ended the copy in the host's window"

# No lock in a host's window: a copy the host thinks stopped (killed
# outright here) keeps nothing, and a second copy for the same window runs
# beside the first; so does one for another window (another monitor, the
# preview).
spawn "$XVFB_SCRATCH/killed.out" "$XVFB_SCRATCH/killed.log" "$QUILL_BIN" --window-id "$first"
killed=$SPAWNED_PID
sleep 0.5
kill -KILL "$killed"
spawn "$XVFB_SCRATCH/same.out" "$XVFB_SCRATCH/same.log" "$QUILL_BIN" --window-id "$first"
same=$SPAWNED_PID
sleep 1
is_running "$same" || fail "a second copy for the same window did not run"
# The second host window lies over the first one's top-left corner.
start_host 500 400
second=$HOST
spawn "$XVFB_SCRATCH/b.out" "$XVFB_SCRATCH/b.log" "$QUILL_BIN" -window-id "$second"
b=$SPAWNED_PID
# Side 400 on 500 x 400: the canvas from 50,0; the field at 55,200.
x_probe wait-pixel 55 200 FA1400 10000 "$second" || fail "nothing drawn into the second window"
is_running "$a" || fail "the first copy ended"
x_probe wait-pixel 90 440 FA1400 5000 "$first" || fail "the first window no longer shows the zoom"
echo "drawing into given windows, no lock: ok"

kill -TERM "$a" "$b" "$same"
expect_exit "$same" 143 "the second copy for the first window after SIGTERM"
expect_exit "$a" 143 "the first copy after SIGTERM"
expect_exit "$b" 143 "the second copy after SIGTERM"
echo "SIGTERM ends both by that signal: ok"

# -root: the root window itself; --side as XScreenSaver's settings hand it
# over, the INI file's 600 left aside.
set_side 600
spawn "$XVFB_SCRATCH/root.out" "$XVFB_SCRATCH/root.log" "$QUILL_BIN" -root --side=400
root=$SPAWNED_PID
# Side 400 on 1280 x 1024: the canvas from 440,312; the field at 450,500,
# and black at 350,500, where side 600 would have drawn.
x_probe wait-pixel 450 500 FA1400 10000 || fail "nothing drawn on the root window"
[[ $(x_probe pixel 350 500) == 000000 ]] || fail "--side=400 did not set the side"
kill -TERM "$root"
expect_exit "$root" 143 "-root after SIGTERM"
echo "-root with --side: ok"

# The README's programs: line, run as XScreenSaver runs a hack.
readme_command
start_host 640 480
XSCREENSAVER_WINDOW=$HOST PATH="$(dirname "$QUILL_BIN"):$PATH" \
  spawn "$XVFB_SCRATCH/readme.out" "$XVFB_SCRATCH/readme.log" sh -c "exec $README_COMMAND"
readme=$SPAWNED_PID
x_probe wait-pixel 90 240 FA1400 10000 "$HOST" || fail "\"$README_COMMAND\" drew nothing"
kill -TERM "$readme"
expect_exit "$readme" 143 "\"$README_COMMAND\" after SIGTERM"
echo "the README's programs: line: ok"
