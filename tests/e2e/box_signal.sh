#!/usr/bin/env bash
# SIGTERM while a message box waits for an answer on the display: the box
# goes, its text reaches stderr, and the run ends with status 0 at once,
# as it does everywhere else. The box here is the missing start picture's.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
start_xvfb 1024x768x24

spawn "$XVFB_SCRATCH/saver.out" "$XVFB_SCRATCH/saver.log" "$QUILL_BIN"
saver=$SPAWNED_PID
wait_for_window "File not found!" 10 >/dev/null || fail "no message box"
kill -TERM "$saver"
wait_for_exit "$saver" $((2 * ${QUILL_SLOWDOWN:-1})) || fail "still waiting on its box after SIGTERM"
[[ $EXITED_STATUS == 0 ]] || fail "status $EXITED_STATUS after SIGTERM"
grep -q '^File not found!: Start.bmp was not found' "$XVFB_SCRATCH/saver.log" ||
  fail "the box's text did not reach stderr"
[[ -z $(find_window "File not found!") ]] || fail "the box stayed on the screen"
echo "SIGTERM under a message box: the box goes, status 0: ok"
