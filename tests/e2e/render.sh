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

# Every file of the working directory, hidden ones too, but the views.
left_behind() {
  local f
  for f in * .*; do
    [[ -e $f && $f != . && $f != .. && $f != *.TVR ]] && echo "$f"
  done
  return 0
}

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
  sleep 1
  kill -s "$signal" "$pid"
  RUN_STATUS=0
  wait "$pid" || RUN_STATUS=$?
  RUN_ERR=$E2E_HOME/run.err
  expect_status 0 "a render stopped by SIG$signal"
  grep -q "stopped; no picture written" "$RUN_ERR" || fail "SIG$signal: the stop is not told"
  [[ -z $(left_behind) ]] || fail "SIG$signal left files behind: $(left_behind)"
done
echo "interruption: ok"
