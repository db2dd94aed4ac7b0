#!/usr/bin/env bash
# -root draws on the virtual root, as XScreenSaver's hacks take it: the
# window XSCREENSAVER_WINDOW names, else a window marked __SWM_VROOT, else
# the root window itself. SIGTERM ends each run by that signal.
set -euo pipefail
source "$(dirname "$0")/../support/xvfb_lib.sh"
start_xvfb 640x480x24

# Runs the demo with -root until its red block shows at X,Y of WINDOW
# (the root when none), then ends it with SIGTERM.
run_root() {
  local what=$1 x=$2 y=$3 window=${4:-}
  spawn "$XVFB_SCRATCH/demo.out" "$XVFB_SCRATCH/demo.log" "$QUILL_DEMO" -root
  local demo_pid=$SPAWNED_PID
  x_probe wait-pixel "$x" "$y" FF0000 10000 ${window:+"$window"} || fail "red block not shown on $what"
  kill -TERM "$demo_pid"
  expect_exit "$demo_pid" 143 "after SIGTERM on $what"
}

stop_host() {
  kill -TERM "$HOST_PID"
  wait "$HOST_PID" 2>/dev/null || true
}

run_root "the root window" 70 60
x_probe wait-pixel 630 470 000000 1000 || fail "root background not black"

# Inside a 200x150 window the scene stays at the same place; the rest of
# the root keeps what the last run left there.
start_host 200 150 vroot
run_root "the __SWM_VROOT window" 70 60 "$HOST"
stop_host

start_host 200 150
XSCREENSAVER_WINDOW=$HOST run_root "XSCREENSAVER_WINDOW" 70 60 "$HOST"
stop_host
echo "demo on the virtual root: ok"
