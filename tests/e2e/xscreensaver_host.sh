#!/usr/bin/env bash
# The saver stopped as XScreenSaver stops a hack: SIGTERM and, at once, the
# host window destroyed under it, at any moment of the run (while it starts,
# while the zoom draws). Each round must end by itself in half a second with
# status 0; a copy that hangs on the gone window would keep its window's
# screen black for good.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture
start_xvfb 1024x768x24

rounds=${QUILL_HOST_ROUNDS:-20}
# Half a second in a release build; the sanitized build runs slower.
limit_ms=$((500 * ${QUILL_SLOWDOWN:-1}))
slowest=0
lookups_lost=0
for ((round = 1; round <= rounds; round++)); do
  start_host 640 480
  XSCREENSAVER_WINDOW=$HOST spawn "$XVFB_SCRATCH/saver.out" "$XVFB_SCRATCH/saver.log" \
    "$QUILL_BIN" --root
  saver=$SPAWNED_PID
  if ((round % 2)); then
    # Side 600 on 640 x 480: the field at 25,240 once the zoom is up.
    x_probe wait-pixel 25 240 FA1400 10000 "$HOST" || fail "round $round: nothing drawn"
    sleep "0.$((RANDOM % 300))"
  else
    # Anywhere in the start, before or after the first frame.
    sleep "0.$(printf '%03d' $((RANDOM % 800)))"
  fi
  if [[ $(ps -o stat= -p "$saver" 2>/dev/null) == Z* ]] &&
    grep -q 'no X window' "$XVFB_SCRATCH/saver.log" && ((lookups_lost < 2)); then
    # Seen now and then on a loaded machine: the saver's first look finds
    # no host window although the server still has it a moment later. The
    # cause lies outside the saver's stop path, which this test is about:
    # the round is said and run again, twice at most.
    ((++lookups_lost))
    echo "round $round: the saver found no window $HOST at its start; the server says:" >&2
    xwininfo -id "$HOST" 2>&1 | head -5 >&2
    wait "$saver" 2>/dev/null || true
    kill "$HOST_PID" 2>/dev/null || true
    wait "$HOST_PID" 2>/dev/null || true
    ((round--))
    continue
  fi
  is_running "$saver" || fail "round $round: the saver ended before it was stopped"
  start=$(date +%s%N)
  x_probe term-destroy "$saver" "$HOST" || fail "round $round: could not stop the saver"
  for ((i = 0; i < 300; i++)); do
    is_running "$saver" || break
    sleep 0.01
  done
  took=$((($(date +%s%N) - start) / 1000000))
  wait_for_exit "$saver" 1 || fail "round $round: still running ${took} ms after SIGTERM"
  [[ $EXITED_STATUS == 0 ]] ||
    fail "round $round: status $EXITED_STATUS; host $HOST: $(xwininfo -id "$HOST" 2>&1 | head -3)"
  ((took <= limit_ms)) || fail "round $round: ended only after $took ms"
  ((took > slowest)) && slowest=$took
  kill "$HOST_PID" 2>/dev/null || true
  wait "$HOST_PID" 2>/dev/null || true
done
echo "$rounds rounds of SIGTERM and a destroyed window: status 0, slowest ${slowest} ms: ok"
