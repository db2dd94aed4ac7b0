#!/usr/bin/env bash
# SIGTERM at any moment from the start on ends the run the orderly way:
# with status 0 headless, on a display, and when the program was started
# with SIGTERM ignored (a host's own start-up may leave it so); by the
# signal in a host's window. The signal goes at a random moment after the program has taken
# SIGTERM over (its caught-signal mask says so): before that only the
# dynamic loader runs, whose signal dispositions are the kernel's.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture
start_xvfb 800x600x24
start_host 320 240

# True once PID catches SIGTERM; false if it ends first. Fails if the
# program talks to the X server (holds a socket) before it catches SIGTERM:
# the handlers come first, not after the display has opened.
wait_for_handler() {
  local pid=$1 i mask connected
  for ((i = 0; i < 20000; i++)); do
    # The sockets first: a handler seen unset after them was unset before.
    connected=$(find "/proc/$pid/fd" -lname 'socket:*' 2>/dev/null | head -1)
    mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || return 1
    [[ -n $mask ]] || return 1
    (((16#$mask >> 14) & 1)) && return 0
    [[ -z $connected ]] || fail "$case: connected to the display before SIGTERM is caught"
  done
  return 1
}

ignoring_term() {
  trap '' TERM
  exec "$@"
}

slowest_handler=0
for case in headless display host ignored; do
  for ((round = 1; round <= 10; round++)); do
    case $case in
      headless) cmd=("$QUILL_BIN" --headless) ;;
      display) cmd=("$QUILL_BIN" --screen=320x240) ;;
      host) cmd=("$QUILL_BIN" --window-id "$HOST") ;;
      ignored) cmd=(ignoring_term "$QUILL_BIN" --headless) ;;
    esac
    start=$(date +%s%N)
    spawn "$XVFB_SCRATCH/early.out" "$XVFB_SCRATCH/early.log" "${cmd[@]}"
    program=$SPAWNED_PID
    # Once the exec is done: /proc shows the program, not this shell.
    for ((i = 0; i < 2000; i++)); do
      [[ $(readlink "/proc/$program/exe" 2>/dev/null) == "$(readlink -f "$QUILL_BIN")" ]] && break
    done
    wait_for_handler "$program" || fail "$case: SIGTERM never caught"
    took=$((($(date +%s%N) - start) / 1000000))
    ((took > slowest_handler)) && slowest_handler=$took
    delay=$((RANDOM % 150))
    ((delay == 0)) || sleep "0.$(printf '%03d' "$delay")"
    kill -TERM "$program"
    wait_for_exit "$program" 10 || fail "$case: still running 10 s after SIGTERM at ${delay} ms"
    # In a host's window the run ends by the signal, as hosts expect.
    expected=0
    [[ $case != host ]] || expected=143
    [[ $EXITED_STATUS == "$expected" ]] ||
      fail "$case: status $EXITED_STATUS after SIGTERM at ${delay} ms, not $expected"
  done
  echo "$case: SIGTERM early in the run ends it the orderly way: ok"
done
echo "SIGTERM caught at most $slowest_handler ms after the start"
