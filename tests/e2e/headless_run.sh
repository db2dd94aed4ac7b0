#!/usr/bin/env bash
# The real program headless with scripted input: it zooms step by step,
# shows it in the shots, goes on through F5, the middle button, Alt and
# small mouse moves, and ends with status 0 on a key, a click or a move of
# more than 5 pixels.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture

# 1024 x 768 headless, side 600: 299 steps to a cycle.
run_saver 60 --headless --seed=1 \
  --input="shot:$E2E_HOME/first.png wait:100 shot:$E2E_HOME/later.png key:A shot:$E2E_HOME/gone.png"
expect_status 0 "ended by a key"
expect_png "$E2E_HOME/first.png"
expect_png "$E2E_HOME/later.png"
[[ ! -e $E2E_HOME/gone.png ]] || fail "a shot was taken after the key had ended the saver"
cmp -s "$E2E_HOME/first.png" "$E2E_HOME/later.png" && fail "100 zoom steps changed nothing"
[[ ! -s $RUN_ERR ]] || fail "unexpected output on stderr"
echo "zooms, then a key ends it: ok"

# Inputs that do not end the saver; the shot after them proves it ran on.
# The headless cursor starts at the centre, 512,384.
run_saver 60 --headless --seed=1 \
  --input="key:F5 mclick alt:X key:F10 move:517,389 move:507,379 wait:3 shot:$E2E_HOME/on.png lclick shot:$E2E_HOME/off.png"
expect_status 0 "ended by a click"
expect_png "$E2E_HOME/on.png"
[[ ! -e $E2E_HOME/off.png ]] || fail "the click did not end the saver"
echo "F5, middle button, system keys and small moves go on; a click ends it: ok"

for trigger in "move:518,384" "move:512,378" "rclick" "key:Shift" "key:Escape"; do
  rm -f "$E2E_HOME/after.png"
  run_saver 60 --headless --input="wait:5 $trigger wait:2 shot:$E2E_HOME/after.png"
  expect_status 0 "ended by $trigger"
  [[ ! -e $E2E_HOME/after.png ]] || fail "$trigger did not end the saver"
done
echo "a 6-pixel move, the right button and any other key end it: ok"

# Creeping: 1 pixel per move, the sixth ends it.
run_saver 60 --headless --input="move:513,384 move:514,384 move:515,384 move:516,384 move:517,384 wait:2 shot:$E2E_HOME/creep5.png move:518,384 wait:2 shot:$E2E_HOME/creep6.png"
expect_status 0 "ended by creeping"
expect_png "$E2E_HOME/creep5.png"
[[ ! -e $E2E_HOME/creep6.png ]] || fail "creeping 6 pixels did not end the saver"
echo "creeping adds up: ok"

# SIGTERM ends a run the orderly way, status 0.
"$QUILL_BIN" --headless --input="wait:100000000" >"$E2E_HOME/term.out" 2>"$E2E_HOME/term.err" &
pid=$!
wait_for_handler "$pid" 15 || fail "the run never caught SIGTERM"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[[ $status == 0 ]] || fail "status $status after SIGTERM"
echo "SIGTERM: ok"
