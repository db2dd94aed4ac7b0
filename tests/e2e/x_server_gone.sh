#!/usr/bin/env bash
# The X server dies under the program, in each of its modes: it must end by
# itself, at once, with status 0 or 1, never killed by a signal (a crash in
# a tear-down that talks to the dead connection) and never left spinning.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture

# mode: how the program is started; the window or pixel that says it is up.
modes=(saver screen config window root)
for mode in "${modes[@]}"; do
  for round in 1 2; do
    start_xvfb 800x600x24
    case $mode in
      saver) args=() ;;
      screen) args=(--screen=640x480) ;;
      config) args=(/c) ;;
      window) start_host 640 480; args=(--window-id "$HOST") ;;
      root) args=(--root) ;;
    esac
    spawn "$XVFB_SCRATCH/$mode.out" "$XVFB_SCRATCH/$mode.log" "$QUILL_BIN" "${args[@]}"
    program=$SPAWNED_PID
    case $mode in
      saver | screen | config)
        wait_for_window Quillfathom 10 >/dev/null || fail "$mode: no window" ;;
      *) sleep 0.3 ;;
    esac
    # Once just up, once well into the run.
    ((round == 1)) || sleep 0.$((RANDOM % 500 + 300))
    is_running "$program" || fail "$mode: ended before the server went"
    kill_xvfb
    wait_for_exit "$program" 3 || fail "$mode: still running 3 s after the server went"
    [[ $EXITED_STATUS == 0 || $EXITED_STATUS == 1 ]] ||
      fail "$mode: status $EXITED_STATUS after the server went"
    lines=$(wc -l <"$XVFB_SCRATCH/$mode.log")
    ((lines <= 1)) || fail "$mode: $lines lines on stderr"
  done
  echo "$mode: ends by itself when the server goes: ok"
done
