#!/usr/bin/env bash
# A host's window resized under the running saver, as XScreenSaver resizes
# its windows when the monitors change: the zoom is laid anew on the new
# size (the canvas by the side rule, centred), not the old screen shown
# stretched, and the run goes on until the host ends it.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
require_tools xdotool
e2e_setup
install_start_picture
start_xvfb 1280x1024x24

# canvas_on W H LEFT TOP SIDE: resizes the host to WxH and waits until
# what is not black is the SIDE square at LEFT,TOP (a few pixels' give for
# a zoom whose edge happens to be black), with the title's line at the
# window's top above it.
canvas_on() {
  xdotool windowsize "$host" "$1" "$2"
  local bounds i right=$(($3 + $5 - 1)) bottom=$(($4 + $5 - 1))
  for ((i = 0; i < 50; i++)); do
    bounds=$(x_probe bounds '!000000' "$host" || true)
    read -r l t r b _ <<<"${bounds:-0 0 0 0 0}"
    if ((l >= $3 && l <= $3 + 8 && t <= $4 + 8 && r <= right && r >= right - 8 &&
      b <= bottom && b >= bottom - 8)); then
      # Between the title and the canvas (where there is room) is black.
      (($4 < 40)) || [[ $(x_probe pixel $(($3 + $5 / 2)) $(($4 - 10)) "$host") == 000000 ]] ||
        fail "on ${1}x${2} the canvas does not start at $4"
      return 0
    fi
    sleep 0.1
  done
  fail "on ${1}x${2} the picture spans $bounds, not $3,$4 to $right,$bottom"
}

start_host 640 480
host=$HOST
xdotool mousemove 320 240
XSCREENSAVER_WINDOW=$host spawn "$XVFB_SCRATCH/saver.out" "$XVFB_SCRATCH/saver.log" "$QUILL_BIN"
saver=$SPAWNED_PID
# Side 600 on 640 x 480 is cut to 480: the canvas from 80,0.
x_probe wait-pixel 90 240 FA1400 10000 "$host" || fail "nothing drawn into the host's window"

# Larger: side 600 from 300,200 (the old screen shown enlarged, kept in
# proportion, would put a 900-pixel canvas from 150,50).
canvas_on 1200 1000 300 200 600
# Smaller: side 300 from 50,0.
canvas_on 400 300 50 0 300
# Back to the first size: side 480 from 80,0 again.
canvas_on 640 480 80 0 480
sleep 0.5
is_running "$saver" || fail "the saver ended after the resizes"
echo "a resized host window gets its zoom laid anew: ok"

kill -TERM "$saver"
expect_exit "$saver" 143 "after SIGTERM"
echo "SIGTERM after the resizes ends it by that signal: ok"
