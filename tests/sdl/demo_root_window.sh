#!/usr/bin/env bash
# -root draws on the root window itself; SIGTERM ends the run with status 0.
set -euo pipefail
source "$(dirname "$0")/xvfb_lib.sh"
start_xvfb 640x480x24

spawn "$XVFB_SCRATCH/demo.out" "$XVFB_SCRATCH/demo.log" "$QUILL_DEMO" -root
demo_pid=$SPAWNED_PID
x_probe wait-pixel 70 60 FF0000 10000 || fail "red block not on the root window"
x_probe wait-pixel 630 470 000000 1000 || fail "root background not black"
kill -TERM "$demo_pid"
expect_exit "$demo_pid" 0 "after SIGTERM"
echo "demo on the root window: ok"
