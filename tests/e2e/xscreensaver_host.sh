#!/usr/bin/env bash
# The saver stopped as XScreenSaver stops a hack: SIGTERM and, at once, the
# host window destroyed under it, at any moment of the run (while it starts,
# while the zoom draws). Each round must end by itself in half a second, by
# the SIGTERM, as a host expects of its hacks; a copy that hangs on the gone
# window would keep its window's screen black for good.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture
start_xvfb 1024x768x24

rounds=${QUILL_HOST_ROUNDS:-20}
early_rounds=${QUILL_HOST_EARLY_ROUNDS:-40}
# Half a second in a release build; the sanitized build runs slower.
limit_ms=$((500 * ${QUILL_SLOWDOWN:-1}))
slowest=0
# Stops the saver as the host does; it must end by the SIGTERM (status
# 143), however far its start got.
stop_saver() {
  local what=$1
  start=$(date +%s%N)
  x_probe term-destroy "$saver" "$HOST" || fail "$what: could not stop the saver"
  for ((i = 0; i < 300; i++)); do
    is_running "$saver" || break
    sleep 0.01
  done
  took=$((($(date +%s%N) - start) / 1000000))
  wait_for_exit "$saver" 1 || fail "$what: still running ${took} ms after SIGTERM"
  [[ $EXITED_STATUS == 143 ]] ||
    fail "$what: status $EXITED_STATUS, not the SIGTERM's 143; host $HOST: $(xwininfo -id "$HOST" 2>&1 | head -3)"
  ((took <= limit_ms)) || fail "$what: ended only after $took ms"
  ((took > slowest)) && slowest=$took
  kill "$HOST_PID" 2>/dev/null || true
  wait "$HOST_PID" 2>/dev/null || true
}

for ((round = 1; round <= rounds; round++)); do
  start_host 640 480
  XSCREENSAVER_WINDOW=$HOST spawn "$XVFB_SCRATCH/saver.out" "$XVFB_SCRATCH/saver.log" \
    "$QUILL_BIN" --root
  saver=$SPAWNED_PID
  if ((round % 2)); then
    # Side 480 on 640 x 480: the field at 90,240 once the zoom is up.
    x_probe wait-pixel 90 240 FA1400 10000 "$HOST" || fail "round $round: nothing drawn"
    sleep "0.$((RANDOM % 300))"
  else
    # Anywhere in the start, before or after the first frame.
    sleep "0.$(printf '%03d' $((RANDOM % 800)))"
  fi
  is_running "$saver" || fail "round $round: the saver ended before it was stopped"
  stop_saver "round $round"
done
echo "$rounds rounds of SIGTERM and a destroyed window: ended by SIGTERM, slowest ${slowest} ms: ok"

# A host that stops a saver it has only just started: whatever the start
# then finds gone is no fault of the saver's.
for ((round = 1; round <= early_rounds; round++)); do
  start_host 640 480
  XSCREENSAVER_WINDOW=$HOST spawn "$XVFB_SCRATCH/saver.out" "$XVFB_SCRATCH/saver.log" \
    "$QUILL_BIN" --root
  saver=$SPAWNED_PID
  delay=$((RANDOM % 31))
  ((delay == 0)) || sleep "0.$(printf '%03d' "$delay")"
  stop_saver "early round $round (${delay} ms)"
done
echo "$early_rounds stops 0-30 ms after the start: ended by SIGTERM: ok"
