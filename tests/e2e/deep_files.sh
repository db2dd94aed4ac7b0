#!/usr/bin/env bash
# Past the end of 80 bits the zoom goes on: with F5 after every cycle start,
# the files from there on carry the deep lines, each span half the one
# before, until the run's end. The last of them renders (also with
# samples), and --view of it saves it again byte for byte with F5 at once;
# --deep=0 starts over there.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture
set_side 200

cycles=120
script=""
for ((k = 0; k < cycles; k++)); do script+="wait:99 key:F5 "; done
run_saver 240 --headless --seed=1 --screen=200x200 --input="${script}key:Escape"
expect_status 0 "$cycles cycles with F5 after each"
last=$(printf '%s/QFath%02d.TVR' "$SYSTEM_DIR" "$cycles")
[[ -s $last ]] || fail "no $last"

walk_deep_spans "$cycles"
((DEEP_CYCLES >= 20)) || fail "only $DEEP_CYCLES deep cycles of $cycles"
grep -q '^Centre X:= -\?[0-9]*\.[0-9]\{20,\}'$'\r''$' "$last" || fail "no Centre X line in $last"
echo "$DEEP_CYCLES deep cycles, each span half the last: ok"

cp "$last" deep.TVR
run_saver 120 --render=deep.TVR
expect_status 0 "rendering a deep view"
expect_png deep.png
run_saver 120 --render=deep.TVR --supersample=2 --out=deep2.png
expect_status 0 "rendering a deep view with 2x2 samples"
expect_png deep2.png
# Colour type 2: RGB, the samples' mean, where one sample a pixel keeps 3.
[[ $(od -An -tu1 -j25 -N1 deep2.png | tr -d ' ') == 2 ]] || fail "deep2.png is not RGB"
echo "a deep view renders, also with samples: ok"

rm -f "$SYSTEM_DIR"/QFath*.TVR
run_saver 60 --headless --side=200 --screen=200x200 --view=deep.TVR --input="key:F5 wait:150 key:F5 key:A"
expect_status 0 "a run from a deep view"
cmp -s deep.TVR "$SYSTEM_DIR/QFath01.TVR" || fail "F5 at once did not save the deep view given"
[[ $(span_of "$SYSTEM_DIR/QFath02.TVR") != "$(span_of deep.TVR)" ]] ||
  fail "the zoom did not go on from the deep view"
echo "a deep view as the start, saved again by F5: ok"

rm -f "$SYSTEM_DIR"/QFath*.TVR
run_saver 240 --headless --seed=1 --screen=200x200 --deep=0 --input="${script}key:Escape"
expect_status 0 "$cycles cycles with --deep=0"
for ((k = 1; k <= cycles; k++)); do
  file=$(printf '%s/QFath%02d.TVR' "$SYSTEM_DIR" "$k")
  [[ -z $(span_of "$file") ]] || fail "--deep=0 wrote deep lines in cycle $k"
done
echo "--deep=0 keeps the start-over: ok"
