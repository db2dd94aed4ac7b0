#!/usr/bin/env bash
# Headless monitors side by side (--screen=1024x768,800x600): the primary's
# zoom, its F5 files and its part of every shot are exactly those of a run
# on the primary alone; the other monitor has a zoom of its own, which is
# the zoom a run on that monitor alone makes with a seed 1000 further on;
# F5 saves the view of the monitor the pointer is on; with
# --every-monitor=0 the other monitor stays black.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
: "${SAME_PART:?SAME_PART names the picture comparer}"
e2e_setup
install_start_picture

# 750 steps (two and a half cycles at side 600) with F5 twice on the way.
script="wait:500 key:F5 wait:250 shot:$E2E_HOME/@.png key:F5 key:Escape"

# run NAME ARGS...: the script's shot is NAME.png, its files go to NAME/.
run() {
  local name=$1
  shift
  run_saver 60 --headless --seed=7 "$@" --input="${script//@/$name}"
  expect_status 0 "$name"
  expect_png "$E2E_HOME/$name.png"
  mkdir "$E2E_HOME/$name"
  mv "$SYSTEM_DIR"/QFath*.TVR "$E2E_HOME/$name/"
}

run one --screen=1024x768
run two --screen=1024x768,800x600
for file in QFath01.TVR QFath02.TVR; do
  cmp -s "$E2E_HOME/one/$file" "$E2E_HOME/two/$file" ||
    fail "$file of the primary differs from the single monitor's"
done
[[ ! -e $E2E_HOME/two/QFath03.TVR ]] || fail "F5 saved more than the primary's view"
"$SAME_PART" "$E2E_HOME/one.png" 0,0 "$E2E_HOME/two.png" 0,0 1024,768 ||
  fail "the primary's part of the shot differs from the single monitor's"
echo "the primary zooms as on its own, digit for digit: ok"

# The other monitor's 600-pixel canvas at 100,0 of it, the primary's at
# 212,84: different zooms; the other one is that of the monitor alone with
# its seeds 1000 on.
if "$SAME_PART" "$E2E_HOME/two.png" 212,84 "$E2E_HOME/two.png" 1124,0 600,600 2>/dev/null; then
  fail "both monitors show the same zoom"
fi
expect_zoom_alone "$E2E_HOME/two.png" 1024,0 800x600 1007 750
echo "the other monitor has a zoom of its own: ok"

# F5 saves the view of the monitor the pointer was last on, and shows its
# line there: on an 8x8 primary a 5-pixel move (no move that ends the run)
# takes the pointer from its centre onto the other monitor.
run_saver 60 --headless --seed=7 --screen=8x8,800x600 \
  --input="wait:500 move:9,4 key:F5 wait:250 shot:$E2E_HOME/second_f5.png key:Escape"
expect_status 0 "F5 over the other monitor"
mkdir "$E2E_HOME/second_f5"
mv "$SYSTEM_DIR"/QFath*.TVR "$E2E_HOME/second_f5/"
run_saver 60 --headless --seed=1007 --screen=800x600 \
  --input="wait:500 key:F5 wait:250 shot:$E2E_HOME/alone_f5.png key:Escape"
expect_status 0 "F5 on the second monitor alone"
cmp -s "$E2E_HOME/second_f5/QFath01.TVR" "$SYSTEM_DIR/QFath01.TVR" ||
  fail "F5 over the other monitor did not save that monitor's view"
rm "$SYSTEM_DIR/QFath01.TVR"
"$SAME_PART" "$E2E_HOME/alone_f5.png" 0,0 "$E2E_HOME/second_f5.png" 8,0 800,600 ||
  fail "the saved line is not on the monitor whose view was saved"
echo "F5 saves the view of the monitor the pointer is on: ok"

# --every-monitor=0: the primary as before, the other monitor black (as the
# single monitor's margin left of its canvas).
run primary_only --screen=1024x768,800x600 --every-monitor=0
"$SAME_PART" "$E2E_HOME/one.png" 0,0 "$E2E_HOME/primary_only.png" 0,0 1024,768 ||
  fail "--every-monitor=0: the primary's part differs"
for x in 1024 1224 1424 1624; do
  "$SAME_PART" "$E2E_HOME/one.png" 0,84 "$E2E_HOME/primary_only.png" $x,0 200,600 ||
    fail "--every-monitor=0: the other monitor is not black at $x"
done
echo "--every-monitor=0: the primary alone: ok"

# Input over the other monitor ends the run as over the primary: a move
# there from the primary's centre is far more than 5 pixels.
run_saver 60 --headless --screen=1024x768,800x600 \
  --input="wait:5 move:1400,300 wait:2 shot:$E2E_HOME/after_move.png"
expect_status 0 "a move onto the other monitor"
[[ ! -e $E2E_HOME/after_move.png ]] || fail "a move onto the other monitor did not end the saver"
echo "a move onto the other monitor ends it: ok"

# Counts dear enough for a thread of each monitor's own (a deep view at
# 1e-1000, limit 17194, where many steps count for milliseconds): the
# primary still zooms digit for digit as on its own, and the other monitor
# as on its own with its seeds 1000 on.
deep=$(dirname "$0")/../shell/deep_views/seed1_1e-1000.TVR
script="wait:200 key:F5 shot:$E2E_HOME/@.png key:Escape"
run deep_one --screen=600x600 --view="$deep"
run deep_two --screen=600x600,600x600 --view="$deep"
cmp -s "$E2E_HOME/deep_one/QFath01.TVR" "$E2E_HOME/deep_two/QFath01.TVR" ||
  fail "counted apart, the primary's F5 file differs from the single monitor's"
"$SAME_PART" "$E2E_HOME/deep_one.png" 0,0 "$E2E_HOME/deep_two.png" 0,0 600,600 ||
  fail "counted apart, the primary's part of the shot differs from the single monitor's"
run_saver 60 --headless --seed=1007 --screen=600x600 --view="$deep" \
  --input="wait:200 key:F5 shot:$E2E_HOME/deep_alone.png key:Escape"
expect_status 0 "the second monitor alone from the deep view"
"$SAME_PART" "$E2E_HOME/deep_alone.png" 0,0 "$E2E_HOME/deep_two.png" 600,0 600,600 ||
  fail "counted apart, the other monitor's zoom is not its own seeded 1000 on"
echo "monitors counted on threads of their own zoom as on their own: ok"
