#!/usr/bin/env bash
# The demo without a display: the scripted key ends it after three idle
# moments, and the screen shot shows the scene the device drew.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

out=$("$QUILL_DEMO" --headless --screen=400x300 \
  --input="wait:3 shot:$scratch/screen.png move:30,40 lclick key:A")
expected=$'WM_MOUSEMOVE 30,40\nWM_LBUTTONDOWN 30,40\nWM_KEYDOWN 0x41'
[[ $out == "$expected" ]] || { echo "FAIL: output was: $out"; exit 1; }
[[ -s $scratch/screen.png ]] || { echo "FAIL: no screen shot"; exit 1; }
# A PNG of the screen's size: the width and height words of its header.
size=$(od -An -tx1 -j16 -N8 "$scratch/screen.png" | tr -d ' \n')
[[ $size == 000001900000012c ]] || { echo "FAIL: shot header $size"; exit 1; }

status=0
"$QUILL_DEMO" --headless --input="wait:1 bogus:1" 2>"$scratch/err" || status=$?
[[ $status == 2 ]] || { echo "FAIL: a bad script gave status $status"; exit 1; }
grep -q bogus "$scratch/err" || { echo "FAIL: the refusal does not name the event"; exit 1; }
echo "demo headless: ok"
