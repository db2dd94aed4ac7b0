#!/usr/bin/env bash
# The monitors change under a headless run (screen:WxH,... in the script):
# a monitor of a new size gets canvases by the side rule on that size, its
# zoom going on from the view it showed; a monitor that comes gets a zoom of
# its own, one that goes takes its zoom along, and the zooms of the others
# go on as if nothing had happened; the change is no move of the pointer.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
: "${SAME_PART:?SAME_PART names the picture comparer}"
e2e_setup
install_start_picture

png_width() { od -An -tu1 -j16 -N4 "$1" | awk '{ print ($1 * 256 + $2) * 65536 + $3 * 256 + $4 }'; }

# run NAME SCREEN SCRIPT: the run's status must be 0; its files go to NAME/.
run() {
  local name=$1 screen=$2 script=$3
  run_saver 60 --headless --seed=7 --screen="$screen" --input="$script"
  expect_status 0 "$name"
  mkdir "$E2E_HOME/$name"
  if compgen -G "$SYSTEM_DIR/QFath*.TVR" >/dev/null; then mv "$SYSTEM_DIR"/QFath*.TVR "$E2E_HOME/$name/"; fi
}

# The primary from 1024x768 to 800x600 in the middle of a cycle: its first
# image there is the picture of the view it showed (what F5 saved just
# before) on the 600-pixel canvas now centred on 800x600, as a run started
# at 800x600 from that view shows it.
run resized 1024x768 "wait:300 key:F5 screen:800x600 shot:$E2E_HOME/resized.png key:Escape"
run_saver 60 --headless --screen=800x600 --view="$E2E_HOME/resized/QFath01.TVR" \
  --input="shot:$E2E_HOME/from_view.png key:Escape"
expect_status 0 "the run from the saved view"
"$SAME_PART" "$E2E_HOME/from_view.png" 100,0 "$E2E_HOME/resized.png" 100,0 600,600 ||
  fail "the resized monitor does not show the view it showed, laid on its new size"
echo "a resized monitor's canvases are laid on its new size, its view going on: ok"

# A monitor comes and goes beside the primary: the primary's zoom, its F5
# files and its part of the shots are those of a run with no change.
script="wait:300 key:F5 wait:300 shot:$E2E_HOME/@.png key:F5 key:Escape"
run still 800x600 "${script//@/still}"
run came 800x600 "wait:100 screen:800x600,640x480 wait:200 key:F5 wait:300 shot:$E2E_HOME/came.png key:F5 key:Escape"
run went 800x600,640x480 "wait:100 screen:800x600 wait:200 key:F5 wait:300 shot:$E2E_HOME/went.png key:F5 key:Escape"
for name in came went; do
  for file in QFath01.TVR QFath02.TVR; do
    cmp -s "$E2E_HOME/still/$file" "$E2E_HOME/$name/$file" ||
      fail "$name: $file of the primary differs from the run without a change"
  done
  "$SAME_PART" "$E2E_HOME/still.png" 0,0 "$E2E_HOME/$name.png" 0,0 800,600 ||
    fail "$name: the primary's part of the shot differs from the run without a change"
done
[[ $(png_width "$E2E_HOME/went.png") == 800 ]] || fail "the screen kept the monitor that went"
echo "the primary zooms on as before when another monitor comes or goes: ok"

# The monitor that came has a zoom of its own from its start picture: that
# of a run on it alone with its seeds 1000 on, 500 steps in.
expect_zoom_alone "$E2E_HOME/came.png" 800,0 640x480 1007 500
echo "a monitor that comes gets a zoom of its own: ok"

# The cursor at the centre of 1024x768 (512,384) is kept on the 400x300
# screen at 399,299: that is no move, and 3 pixels from there none either;
# 9 are.
run_saver 60 --headless --seed=7 --screen=1024x768 \
  --input="wait:5 screen:400x300 wait:5 move:396,296 wait:5 shot:$E2E_HOME/kept.png move:390,299 wait:5 shot:$E2E_HOME/ended.png"
expect_status 0 "moves after a change"
[[ -e $E2E_HOME/kept.png ]] || fail "the change of the monitors counted as a move"
[[ ! -e $E2E_HOME/ended.png ]] || fail "a move after the change did not end the saver"
echo "a change of the monitors is no move: ok"
