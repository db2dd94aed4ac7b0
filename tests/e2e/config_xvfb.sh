#!/usr/bin/env bash
# Configuration mode on a real X display (a private Xvfb server) with real
# input from xdotool: the About box appears, a real click opens the Size
# dialog and its OK stores the setting, and Esc closes the About box and
# ends the program with status 0. A drag of a dialog's caption moves it.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
require_tools xdotool
e2e_setup
start_xvfb 1024x768x24
ini=$XDG_CONFIG_HOME/quillfathom/QuilFath.ini

# Where the dialogs are drawn on a 1024 x 768 screen (as a headless shot
# shows them): the About box from 28,30 to 347,182, its Size button about
# 289,139; the Size dialog over it from 68,104 to 282,286, its OK button
# about 237,168. The face of a dialog is grey, the screen around black.
about_face="300 170"
size_face="150 278"

spawn "$XVFB_SCRATCH/about.out" "$XVFB_SCRATCH/about.log" "$QUILL_BIN" /c
about=$SPAWNED_PID
wait_for_window Quillfathom 10 >/dev/null || fail "no window for the About box"
x_probe wait-pixel $about_face C0C0C0 10000 || fail "the About box is not on the screen"
x_probe wait-pixel $size_face 000000 1000 || fail "the screen below the About box is not black"
echo "the About box is shown: ok"

# The About box dragged by its caption 200 px right and down, and back.
xdotool mousemove 60 40 mousedown 1 mousemove 160 140 mousemove 260 240 mouseup 1
x_probe wait-pixel 500 370 C0C0C0 5000 || fail "a drag of the caption did not move the About box"
x_probe pixel $about_face | grep -qx 000000 || fail "the About box is still where it was after the drag"
xdotool mousemove 260 240 mousedown 1 mousemove 160 140 mousemove 60 40 mouseup 1
# Its face's left edge is covered only once the box is home again: halfway
# back the face covers $about_face too, and a click then would miss.
x_probe wait-pixel 40 170 C0C0C0 5000 || fail "a drag back did not bring the About box back"
x_probe pixel $about_face | grep -qx C0C0C0 || fail "the About box is not whole after the drag back"
x_probe pixel 500 370 | grep -qx 000000 || fail "the About box did not leave its dragged place"
echo "a drag of the caption moves the About box: ok"

xdotool mousemove 289 139 click 1
x_probe wait-pixel $size_face C0C0C0 5000 || fail "a click on Size showed no Size dialog"
is_running "$about" || fail "the Size button ended the program"
xdotool mousemove 237 168 click 1
x_probe wait-pixel $size_face 000000 5000 || fail "OK did not close the Size dialog"
is_running "$about" || fail "the Size dialog's OK ended the program"
[[ -e $ini ]] || fail "OK wrote no file"
[[ $(od -An -c "$ini" | tr -d ' \n') == '[Options]\r\nSide=600\r\n' ]] ||
  fail "the file holds $(od -An -c "$ini")"
x_probe pixel $about_face | grep -qx C0C0C0 || fail "the About box went away with the Size dialog"
echo "a real click opens the Size dialog, its OK stores 600: ok"

xdotool key Escape
expect_exit "$about" 0 "the About box after Esc"
[[ ! -s $XVFB_SCRATCH/about.out && ! -s $XVFB_SCRATCH/about.log ]] ||
  fail "unexpected output: $(cat "$XVFB_SCRATCH/about.out" "$XVFB_SCRATCH/about.log")"
echo "Esc closes the About box and the program ends with status 0: ok"
