#!/usr/bin/env bash
# Side -1: a canvas of the whole screen. The first frame is the start
# picture's field edge to edge; F5 once a cycle for 20 cycles gives views
# whose spans halve each time and keep the screen's proportions.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture

# Width and height of a PNG file, from its header.
png_size() {
  local hex
  hex=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
  echo "$((16#${hex:0:8}))x$((16#${hex:8:8}))"
}

# The spans of every saved view, one line each: X span, Y span.
saved_spans() {
  for file in "$SYSTEM_DIR"/QFath*.TVR; do
    tr -d '\r' <"$file" | awk -F':= ' '
      $1 == "Low X" { lx = $2 } $1 == "High X" { hx = $2 }
      $1 == "Low Y" { ly = $2 } $1 == "High Y" { hy = $2 }
      $1 == "Width" { w = $2 } $1 == "Height" { h = $2 }
      END { printf "%.17g %.17g %s %s\n", hx - lx, hy - ly, w, h }'
  done
}

# One F5 a cycle: a cycle is (width - 1) / 2 steps, run two a refresh at
# 1920 (four at 3840), so it takes 480 idle moments at 1920 and 480 at 3840.
check_screen() {
  local width=$1 height=$2 cycles=$3 seconds=$4
  rm -f "$SYSTEM_DIR"/QFath*.TVR
  local script="shot:$E2E_HOME/first.png"
  for ((c = 0; c < cycles; ++c)); do script+=" wait:480 key:F5"; done
  run_saver "$seconds" --headless --seed=5 --side=-1 --screen="${width}x$height" \
    --input="$script shot:$E2E_HOME/last.png key:A"
  expect_status 0 "side -1 on ${width}x$height"
  expect_png "$E2E_HOME/first.png"
  [[ $(png_size "$E2E_HOME/last.png") == "${width}x$height" ]] ||
    fail "the shot is $(png_size "$E2E_HOME/last.png"), not the screen"
  local spans
  spans=$(saved_spans)
  (($(wc -l <<<"$spans") == cycles)) || fail "$(wc -l <<<"$spans") views saved, not $cycles"
  # The file's size is the canvas; each span about half the last one (the
  # press falls a step later in each cycle), the shape the canvas's.
  awk -v w="$width" -v h="$height" '
    $3 != w || $4 != h { print "saved at " $3 "x" $4; exit 1 }
    NR > 1 && (($1 / x) < 0.497 || ($1 / x) > 0.503 || ($2 / y) < 0.497 || ($2 / y) > 0.503) {
      print "view " NR ": spans " $1 / x " and " $2 / y " of the last"; exit 1 }
    { shape = ($1 / $2) / (w / h); if (shape < 0.99 || shape > 1.01) {
        print "view " NR ": shape " shape " of the canvas"; exit 1 } }
    { x = $1; y = $2 }' <<<"$spans" >"$E2E_HOME/spans.log" ||
    fail "${width}x$height: $(cat "$E2E_HOME/spans.log")"
}

check_screen 1920 1080 20 200
echo "side -1 at 1920x1080: the screen's canvas, 20 cycles of halving spans: ok"
check_screen 3840 2160 3 200
echo "side -1 at 3840x2160: the screen's canvas, 3 cycles of halving spans: ok"
