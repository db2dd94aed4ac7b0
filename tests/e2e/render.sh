#!/usr/bin/env bash
# --render from the outside: a view the saver saved becomes a picture named
# after the file; damaged files and bad options are refused with one line
# and status 2; SIGINT or SIGTERM during a render leaves no picture and no
# temporary file behind and ends with status 0.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture
set_side 400

run_saver 60 --headless --seed=3 --input="wait:250 key:F5 key:Escape"
expect_status 0 "the saver run that saves a view"
cp "$SYSTEM_DIR/QFath01.TVR" view.TVR

run_saver 60 --render=view.TVR
expect_status 0 "rendering a saved view"
expect_png view.png
[[ $(wc -l <"$RUN_ERR") == 1 ]] || fail "not one summary line on stderr"
grep -q "400x400" "$RUN_ERR" || fail "the summary does not give the file's size"
rm view.png
echo "render: ok"

# Each damage: a sed edit of the saved file, and what the message must say.
damages=(
  '/^Low Y:=/d'                  'line 7: "Low Y" missing before "High Y"'
  's/^Width:= .*/Width:= 4OO/'   'line 9: "Width" is not a whole number'
  's/^Iterations:= .*/Iterations:= 40000/' 'line 11: "Iterations" 40000 is outside'
  's/^High X:= .*/High X:= -3.0/' 'line 6: Low X is not below "High X"'
  '/^Height:=/p'                 'line 11: repeated label "Height"'
)
for ((i = 0; i < ${#damages[@]}; i += 2)); do
  sed -e "${damages[i]}" view.TVR >damaged.TVR
  run_saver 30 --render=damaged.TVR
  expect_status 2 "a damaged file (${damages[i]})"
  [[ $(wc -l <"$RUN_ERR") == 1 ]] || fail "not a one-line refusal for ${damages[i]}"
  grep -qF "damaged.TVR: ${damages[i + 1]}" "$RUN_ERR" ||
    fail "the refusal of ${damages[i]} does not say: ${damages[i + 1]}"
done
run_saver 30 --render=none.TVR
expect_status 2 "a missing file"
grep -qF "none.TVR: cannot be opened" "$RUN_ERR" || fail "a missing file is not named"
for bad in --size=0x300 --size=300 --size=9000x9000 --size=1x300 --threads=0; do
  run_saver 30 --render=view.TVR "$bad"
  expect_status 2 "the option $bad"
  [[ $(wc -l <"$RUN_ERR") == 1 ]] || fail "not a one-line refusal for $bad"
done
for bad in --render= --size=2x2 --out=x.png; do
  run_saver 30 "$bad"
  expect_status 2 "the option $bad alone"
done
[[ -z $(left_behind) ]] || fail "refused renders left files: $(left_behind)"
echo "refusals: ok"

run_saver 30 --render=view.TVR --out=missing/folder/view.png
expect_status 1 "a picture in a missing folder"
[[ ! -e missing ]] || fail "a missing folder was made"

# A view inside the set at the largest limit and size takes minutes: the
# signal comes long before the end.
cat >slow.TVR <<'TVR'
Tessavire File 1.0

Name:= Fractal
Fractal:= Mandelbrot
Low X:= -0.100000000000000000
High X:= 0.100000000000000000
Low Y:= -0.100000000000000000
High Y:= 0.100000000000000000
Width:= 8192
Height:= 8192
Iterations:= 32767
TVR
for signal in INT TERM; do
  "$QUILL_BIN" --render=slow.TVR --threads=2 >"$E2E_HOME/run.out" 2>"$E2E_HOME/run.err" &
  pid=$!
  # Under way: its picture's temporary file is there.
  for ((i = 0; i < 200; i++)); do
    [[ -n $(left_behind) ]] && break
    sleep 0.05
  done
  [[ -n $(left_behind) ]] || fail "SIG$signal: the render never started its picture"
  kill -s "$signal" "$pid"
  RUN_STATUS=0
  wait "$pid" || RUN_STATUS=$?
  RUN_ERR=$E2E_HOME/run.err
  expect_status 0 "a render stopped by SIG$signal"
  grep -q "stopped; no picture written" "$RUN_ERR" || fail "SIG$signal: the stop is not told"
  [[ -z $(left_behind) ]] || fail "SIG$signal left files behind: $(left_behind)"
done
echo "interruption: ok"

# What --out may replace: nothing, or an ordinary file. Anything else at
# the name is refused with one line naming it and left exactly as it was.
mkdir hostile
echo "the link's target" >hostile/target
mkfifo hostile/fifo
ln -s target hostile/link
ln -s nowhere hostile/dangling
mkdir hostile/folder
ln -s folder hostile/folder-link
targets=(fifo link dangling folder folder-link)
if mknod hostile/device c 1 3 2>/dev/null; then targets+=(device); fi
before=$(cd hostile && stat -c '%n %F %s %i %N' -- * && cat target)
for target in "${targets[@]}"; do
  run_saver 30 --render=view.TVR --size=40x40 --out="hostile/$target"
  expect_status 1 "--out at $target"
  [[ $(wc -l <"$RUN_ERR") == 1 ]] && grep -qF "picture hostile/$target: it is " "$RUN_ERR" ||
    fail "--out at $target: not one line naming it"
done
[[ $(cd hostile && stat -c '%n %F %s %i %N' -- * && cat target) == "$before" ]] ||
  fail "a refused --out changed the folder"
[[ $(cd hostile && ls -A | wc -l) == $((${#targets[@]} + 1)) ]] || fail "a refused --out left files"
echo "--out refuses anything but an ordinary file: ok (${targets[*]})"

# A FIFO as the parameter file is refused at once, not waited on.
for option in --render --view; do
  headless=()
  [[ $option == --view ]] && headless=(--headless)
  run_saver 10 "$option=hostile/fifo" "${headless[@]}"
  expect_status 2 "$option with a FIFO"
  grep -qF "hostile/fifo: cannot be opened: not an ordinary file" "$RUN_ERR" ||
    fail "$option with a FIFO: no refusal naming it"
done
# A FIFO where the settings file belongs is not waited on: the saver reads
# the settings as absent and runs.
mv "$XDG_CONFIG_HOME/quillfathom/QuilFath.ini" "$E2E_HOME/QuilFath.ini"
mkfifo "$XDG_CONFIG_HOME/quillfathom/QuilFath.ini"
run_saver 10 --headless --input="wait:10 key:A"
expect_status 0 "a FIFO as the settings file"
rm "$XDG_CONFIG_HOME/quillfathom/QuilFath.ini"
mv "$E2E_HOME/QuilFath.ini" "$XDG_CONFIG_HOME/quillfathom/QuilFath.ini"
rm -r hostile
# What the PNG header cannot hold is refused before anything is counted.
run_saver 10 --render=view.TVR --size=1000001x2
expect_status 2 "a side over 1000000 pixels"
grep -qF "at most 1000000 pixels" "$RUN_ERR" || fail "a too wide picture is not refused as such"
[[ -z $(left_behind) ]] || fail "refused renders left files: $(left_behind)"
echo "FIFOs refused at once or given up on SIGTERM, unwritable sizes refused: ok"

# A render killed outright leaves its temporary file; the next render into
# the folder, of any name, removes it.
"$QUILL_BIN" --render=slow.TVR --threads=1 --out=killed.png 2>/dev/null &
pid=$!
for ((i = 0; i < 200; i++)); do
  compgen -G '.killed.png.??????' >/dev/null && break
  sleep 0.05
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
[[ -n $(left_behind) ]] || fail "the killed render left nothing to clean up"
run_saver 60 --render=view.TVR --size=40x40 --out=other.png
expect_status 0 "a render after a killed one"
rm other.png
[[ -z $(left_behind) ]] || fail "the killed render's file stayed: $(left_behind)"
echo "a killed render's temporary file goes with the next render: ok"

# With stderr closed, nothing the program writes there lands in a file it
# opened: the picture is the one made with stderr open, the lock holds its
# holder's process id alone although the missing start picture's message is
# said.
run_saver 60 --render=view.TVR --size=64x48 --out=open.png
expect_status 0 "a render with stderr open"
RUN_STATUS=0
timeout --signal=KILL 60 "$QUILL_BIN" --render=view.TVR --size=64x48 --out=closed.png 2>&- ||
  RUN_STATUS=$?
expect_status 0 "a render with stderr closed"
cmp -s open.png closed.png || fail "with stderr closed the picture differs"
rm open.png closed.png
mv "$SYSTEM_DIR/Start.bmp" "$E2E_HOME/Start.bmp"
RUN_STATUS=0
timeout --signal=KILL 60 "$QUILL_BIN" --headless --input="key:A" 2>&- || RUN_STATUS=$?
expect_status 0 "the saver with stderr closed"
mv "$E2E_HOME/Start.bmp" "$SYSTEM_DIR/Start.bmp"
lock_text=$(od -An -c "$XDG_RUNTIME_DIR/quillfathom.lock" | tr -d ' \n')
[[ $lock_text =~ ^[0-9]+\\n$ ]] ||
  fail "with stderr closed the lock file holds: $(cat "$XDG_RUNTIME_DIR/quillfathom.lock" 2>&1)"
echo "stderr closed: picture and lock file clean: ok"
