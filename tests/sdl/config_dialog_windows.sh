#!/usr/bin/env bash
# Configuration mode on a real display gives each dialog a window of its
# own: the About box's window has the dialog's size at the dialog's place
# and no full-screen window appears; a click inside it lands on the dialog's
# button, the Size dialog's window opens above it, and the window manager's
# close request closes the dialog it is sent to.
#
# On a 1024 x 768 screen the About box (211 x 80 dialog units at 18,18 in
# the system font, with its frame) is 322 x 155 pixels at 27,29 and the
# Size dialog (141 x 100 units at 25,31 from the About box's client area)
# 217 x 187 at 67,101.
set -euo pipefail
source "$(dirname "$0")/../support/xvfb_lib.sh"
require_tools xdotool
start_xvfb 1024x768x24
# A home of its own: the setting, and the lock that tells a second copy.
export HOME=$XVFB_SCRATCH/home
export XDG_CONFIG_HOME=$HOME/config XDG_DATA_HOME=$HOME/data XDG_RUNTIME_DIR=$HOME/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h "+" x "+" y}'
}
named_windows() {
  xwininfo -root -children | grep -c '^ *0x[0-9a-f]* "' || true
}

spawn "$XVFB_SCRATCH/about.out" "$XVFB_SCRATCH/about.log" "${QUILL_BIN:?}" /c
about_pid=$SPAWNED_PID
about=$(wait_for_window Quillfathom 10) || fail "no window for the About box"
[[ $(geometry_of "$about") == 322x155+27+29 ]] ||
  fail "the About box's window is $(geometry_of "$about")"
[[ $(named_windows) == 1 ]] || fail "more windows than the About box: $(xwininfo -root -children)"
# The window shows the dialog's part of the screen, not the screen's corner.
x_probe wait-pixel 273 141 C0C0C0 10000 "$about" || fail "the About box's face is not shown"
x_probe pixel 26 29 | grep -qx 000000 || fail "something is drawn left of the About box"
echo "the About box has a window of its own, of its size: ok"

# The Size button at 262,110 in the window is 289,139 on the screen.
xdotool mousemove --window "$about" 262 110 click 1
size=$(wait_for_window Size 10) || fail "a click on Size opened no window"
[[ $(geometry_of "$size") == 217x187+67+101 ]] ||
  fail "the Size dialog's window is $(geometry_of "$size")"
# Its frame's white inner edge lies over the About box's grey face.
x_probe wait-pixel 68 150 FFFFFF 5000 || fail "the Size dialog is not above the About box"
echo "the Size dialog opens in its own window above the About box: ok"

x_probe close "$about" || fail "cannot send the close request"
sleep 0.3
is_running "$about_pid" || fail "the About box closed under the modal Size dialog"
[[ -n $(find_window Size) ]] || fail "closing the disabled About box closed the Size dialog"
x_probe close "$size" || fail "cannot send the close request"
for ((i = 0; i < 100; i++)); do
  [[ -z $(find_window Size) ]] && break
  sleep 0.05
done
[[ -z $(find_window Size) ]] || fail "the close request left the Size dialog open"
is_running "$about_pid" || fail "closing the Size dialog ended the program"
[[ ! -e $XDG_CONFIG_HOME/quillfathom/QuilFath.ini ]] || fail "closing the Size dialog stored a choice"
x_probe wait-pixel 68 150 C0C0C0 5000 || fail "the About box was not shown again under the Size dialog"
echo "the close request cancels the Size dialog: ok"

x_probe close "$about" || fail "cannot send the close request"
expect_exit "$about_pid" 0 "the About box after the close request"
[[ ! -s $XVFB_SCRATCH/about.out && ! -s $XVFB_SCRATCH/about.log ]] ||
  fail "unexpected output: $(cat "$XVFB_SCRATCH/about.out" "$XVFB_SCRATCH/about.log")"
echo "the close request on the About box ends the program with status 0: ok"
