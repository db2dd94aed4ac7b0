#!/usr/bin/env bash
# A message box on the display is a real modal box: Enter presses its
# default button (No, the second); then a key ends the demo.
set -euo pipefail
source "$(dirname "$0")/../support/xvfb_lib.sh"
require_tools xdotool
start_xvfb 800x600x24

spawn "$XVFB_SCRATCH/demo.out" "$XVFB_SCRATCH/demo.log" "$QUILL_DEMO" box
demo_pid=$SPAWNED_PID
box=$(wait_for_window "Quillfathom demo" 10) || fail "no message box"
xdotool windowfocus --sync "$box" key Return
wait_for_window Quillfathom 10 >/dev/null || fail "no demo window"
for ((i = 0; i < 200; i++)); do
  [[ -n $(find_window "Quillfathom demo") ]] || break
  sleep 0.05
done
xdotool key x
expect_exit "$demo_pid" 0 "the demo"
expected=$'MessageBox 7\nWM_KEYDOWN 0x58'
expect_output "$XVFB_SCRATCH/demo.out" "$expected"
echo "demo message box: ok"
