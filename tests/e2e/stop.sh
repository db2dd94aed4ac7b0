#!/usr/bin/env bash
# --stop: ends the copy that holds this user's lock, which the copy marks
# with its process id, and exits 0 once it has gone; with none running it
# says so in one line and exits 1. A process id left in a lock nobody holds
# is never signalled, and copies without the lock (a --render, a host's
# window) are not the saver it stops.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture
lock=$XDG_RUNTIME_DIR/quillfathom.lock

run_saver 10 --stop
expect_status 1 "--stop with nothing running"
[[ $(cat "$RUN_ERR") == "quillfathom: no saver is running" && ! -s $RUN_OUT ]] ||
  fail "--stop with nothing running did not say so in one line"
echo "nothing running: status 1, one line: ok"

# In either mode, the holder is ended the orderly way (status 0).
for mode in /s /c; do
  "$QUILL_BIN" --headless $mode --input="wait:100000000" >"$E2E_HOME/saver.out" 2>&1 &
  saver=$!
  at_exit 'kill_own KILL "$saver"'
  wait_for_lock "$lock" "$saver" || fail "$mode: the saver took no lock"
  [[ $(cat "$lock") == "$saver" ]] || fail "$mode: the lock holds \"$(cat "$lock")\", not $saver"
  run_saver 10 --stop
  expect_status 0 "--stop of a running saver ($mode)"
  [[ ! -s $RUN_OUT && ! -s $RUN_ERR ]] || fail "--stop said something"
  # --stop waits for the saver to let its lock go: it has ended by now.
  [[ $(ps -o stat= -p "$saver" 2>/dev/null) != [^Z]* ]] || fail "$mode: the saver still runs"
  status=0
  wait "$saver" || status=$?
  saver=
  [[ $status == 0 ]] || fail "$mode: the saver ended with status $status"
done
echo "a running saver is ended, status 0: ok"

# A lock file left with a live process's id, but held by nobody: nothing is
# signalled.
sleep 100 &
bystander=$!
at_exit 'kill_own KILL "$bystander"'
printf '%s\n' "$bystander" >"$lock"
run_saver 10 --stop
expect_status 1 "--stop with a stale lock file"
kill -0 "$bystander" 2>/dev/null || fail "the process named in a stale lock was signalled"
echo "a stale id is left alone: ok"

# A new holder has the lock and has not written its id yet: the file still
# names the holder before it, and that id now belongs to another live
# process. --stop waits for the holder's own id, and signals only that.
flock -o -x "$lock" sleep 30 >/dev/null 2>&1 </dev/null &
holder=$!
at_exit 'kill_own KILL "$holder"'
wait_for_lock "$lock" "$holder" || fail "the stand-in holder took no lock"
"$QUILL_BIN" --stop >"$E2E_HOME/stop.out" 2>&1 &
stopper=$!
sleep 0.3
kill -0 "$bystander" 2>/dev/null || fail "--stop signalled the id of the holder before"
printf '%s\n' "$holder" >"$lock"
status=0
wait "$stopper" || status=$?
[[ $status == 0 ]] || fail "--stop after the holder wrote its id ended with $status: $(cat "$E2E_HOME/stop.out")"
kill -0 "$holder" 2>/dev/null && fail "--stop did not end the holder once its id was written"
kill -0 "$bystander" 2>/dev/null || fail "--stop signalled the id of the holder before"
echo "the id of the holder before a new one is never signalled: ok"

# A render takes no lock: --stop finds nothing to end, the render goes on.
write_view_file "$E2E_HOME/view.TVR"
"$QUILL_BIN" --render="$E2E_HOME/view.TVR" --size=2000x2000 --supersample=4 --threads=1 \
  --out="$E2E_HOME/view.png" >"$E2E_HOME/render.out" 2>&1 &
render=$!
at_exit 'kill_own KILL "$render"'
sleep 0.2
run_saver 10 --stop
expect_status 1 "--stop beside a render"
kill -0 "$render" 2>/dev/null || fail "--stop ended a render"
echo "a render is not the saver: ok"
kill_own KILL "$render"
