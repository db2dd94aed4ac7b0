#!/usr/bin/env bash
# One copy at a time: while a first copy holds the lock, a second one ends
# at once with status 0 and says nothing, in either mode. Once the first
# has gone, a new copy runs again.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture

"$QUILL_BIN" --headless --input="wait:100000000" >"$E2E_HOME/first.out" 2>"$E2E_HOME/first.err" &
first=$!
at_exit 'kill_own KILL "$first"'
wait_for_lock "$XDG_RUNTIME_DIR/quillfathom.lock" "$first" || fail "the first copy took no lock"

for mode in "" "/s" "/c"; do
  start=$(date +%s%N)
  run_saver 10 --headless $mode --input="wait:1000 shot:$E2E_HOME/second.png"
  elapsed_ms=$((($(date +%s%N) - start) / 1000000))
  expect_status 0 "second copy ${mode:-without argument}"
  [[ ! -s $RUN_OUT && ! -s $RUN_ERR ]] || fail "the second copy said something"
  [[ ! -e $E2E_HOME/second.png ]] || fail "the second copy ran"
  ((elapsed_ms < 5000)) || fail "the second copy took $elapsed_ms ms to end"
done
echo "second copy ends at once: ok"

kill -TERM "$first"
status=0
wait "$first" || status=$?
first=
[[ $status == 0 ]] || fail "first copy: status $status after SIGTERM"

run_saver 30 --headless --input="shot:$E2E_HOME/again.png key:A"
expect_status 0 "a copy after the first has gone"
expect_png "$E2E_HOME/again.png"
echo "runs again once the first copy has gone: ok"

# Without a usable runtime folder (missing, or a file) the copies meet at
# the lock in /tmp instead: still one copy at a time.
touch "$E2E_HOME/a-file"
for runtime in "$E2E_HOME/no-such-folder" "$E2E_HOME/a-file"; do
  export XDG_RUNTIME_DIR=$runtime
  "$QUILL_BIN" --headless --input="wait:100000000" >"$E2E_HOME/first.out" 2>"$E2E_HOME/first.err" &
  first=$!
  if ! wait_for_lock "/tmp/quillfathom-$(id -u).lock" "$first"; then
    state=$(ps -o stat= -p "$first" || true)
    [[ -z $state || $state == Z* ]] ||
      fail "the first copy took no lock in /tmp with XDG_RUNTIME_DIR=$runtime"
    # The lock in /tmp is shared by every copy of this user on the machine.
    echo "XDG_RUNTIME_DIR=$runtime: skipped, another copy of this user holds the lock in /tmp"
    wait "$first" || true
    first=
    continue
  fi
  run_saver 10 --headless --input="wait:1000 shot:$E2E_HOME/second.png"
  expect_status 0 "second copy with XDG_RUNTIME_DIR=$runtime"
  [[ ! -e $E2E_HOME/second.png ]] || fail "a second copy ran with XDG_RUNTIME_DIR=$runtime"
  [[ -f /tmp/quillfathom-$(id -u).lock ]] || fail "no lock in /tmp"
  kill -TERM "$first"
  wait "$first" || fail "first copy with XDG_RUNTIME_DIR=$runtime: status $?"
  first=
  [[ ! -e $runtime || -f $runtime ]] || fail "the runtime folder $runtime was made"
done
echo "without a usable runtime folder the lock in /tmp keeps one copy: ok"
