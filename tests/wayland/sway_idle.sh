#!/usr/bin/env bash
# swayidle starts the saver when the seat has been idle for its timeout, in
# the background as the README shows, and activity ends it: the saver
# covers the screen within 5 s of the idle start and is gone within 2 s of a
# pointer move.
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
require_tools swayidle
start_sway
start_pointer

saver=$SWAY_HOME/bin/quillfathom
as_user swayidle -w timeout 1 "$saver >/dev/null 2>&1 &" >"$SWAY_HOME/out/swayidle.log" 2>&1 &
idle=$!
at_exit "kill -KILL $idle 2>/dev/null || true"
for ((i = 0; i < $(slow 50); i++)); do
  pid=$(pgrep -f "^$saver" | head -n 1 || true)
  [[ -z $pid ]] || break
  sleep 0.1
done
[[ -n $pid ]] || fail "swayidle did not start the saver within 5 s of idling"
sleep "$(slow 2)"
picture=$(shot idle)
read -r _ colours _ <<<"$(region_of "$picture" 0 0 1280 800)"
((colours > 20)) || fail "under swayidle the first output shows $colours colours, not the zoom"
pointer move 20 0
for ((i = 0; i < $(slow 20); i++)); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
! kill -0 "$pid" 2>/dev/null || fail "the saver swayidle started did not end on activity"

# The README's recipe with a locker, its timeouts shortened: at the later
# timeout `quillfathom --stop` has ended the saver before the locker starts.
# The locker here is a stand-in on the user's PATH that notes whether a
# saver still runs.
kill -KILL "$idle" 2>/dev/null || true
recipe=$(awk '/^```/ {block = !block; next}
  block && /^exec swayidle/ {joining = 1}
  joining {line = line $0; if (!/\\$/) {print line; exit}; sub(/\\$/, "", line)}' "$QUILL_README")
[[ $recipe == *"'quillfathom --stop; swaylock -f'"* ]] ||
  fail "the README's swayidle line does not end the saver before swaylock: $recipe"
recipe=${recipe#exec }
recipe=${recipe/timeout 600 /timeout 1 }
recipe=${recipe/timeout 900 /timeout 4 }
# A second --stop finds a saver only if the first left one running.
cat >"$SWAY_HOME/bin/swaylock" <<'LOCKER'
#!/bin/sh
if quillfathom --stop 2>/dev/null; then echo running; else echo gone; fi >>"$HOME/out/locker"
LOCKER
chmod 755 "$SWAY_HOME/bin/swaylock"
((EUID != 0)) || chown "$SWAY_USER" "$SWAY_HOME/bin/swaylock" "$SWAY_HOME/out"
as_user bash -c "$recipe" >"$SWAY_HOME/out/swayidle-lock.log" 2>&1 &
idle=$!
at_exit "kill -KILL $idle 2>/dev/null || true"
# This test's saver: the one whose home is this test's.
own_saver() {
  local candidate
  for candidate in $(pgrep -x quillfathom); do
    tr '\0' '\n' <"/proc/$candidate/environ" 2>/dev/null | grep -qxF "HOME=$SWAY_HOME" &&
      { echo "$candidate"; return 0; }
  done
  return 0
}
pid=
for ((i = 0; i < $(slow 50); i++)); do
  pid=$(own_saver)
  [[ -z $pid ]] || break
  sleep 0.1
done
[[ -n $pid ]] || fail "the README's recipe did not start the saver: $recipe"
for ((i = 0; i < $(slow 80); i++)); do
  [[ ! -s $SWAY_HOME/out/locker ]] || break
  sleep 0.1
done
[[ -s $SWAY_HOME/out/locker ]] || fail "the README's recipe never started the locker: $recipe"
[[ $(head -n 1 "$SWAY_HOME/out/locker") == gone ]] ||
  fail "the saver still ran when the locker started: $(cat "$SWAY_HOME/out/swayidle-lock.log")"
# Ended, or a zombie that nobody has reaped yet (swayidle's shell is gone).
[[ $(ps -o stat= -p "$pid" 2>/dev/null) != [^Z]* ]] ||
  fail "the saver outlived the locker's start: $(ps -o pid,stat,args -p "$pid")"
echo "the README's swayidle recipe ends the saver before the locker: ok"
