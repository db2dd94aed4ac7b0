#!/usr/bin/env bash
# Quillfathom.scr under Wine on a private Xvfb server, started as the Windows
# host starts a screen saver:
#   /s         covers the screen, and ends with status 0 on a key and on a
#              mouse move; lays its zoom out again on a new mode of the
#              display, which is no input;
#   /p HWND    becomes a child of that window (preview_host's 152 x 112) in
#              its size, goes on through input, and ends within a second of
#              the window going away;
#   /s         on two monitors (Xephyr's Xinerama heads) zooms on both,
#              each half of the screen moving and the two unlike;
#   /c         writes QuilFath.ini under %APPDATA%, and a second save
#              replaces it; a drag of the About box's caption moves it,
#              and at 144 dots per inch it is half as large again.
# Run by wine_e2e.sh, which makes the Wine prefix and sets QUILL_SCR,
# QUILL_APPDATA, QUILL_SCRATCH and X_PROBE; the argument is the Windows
# build.
set -euo pipefail
windows=$(realpath "$1")
source "$(dirname "$0")/../support/xvfb_lib.sh"
for tool in Xvfb Xephyr xdotool xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done
scr=$QUILL_SCR
work=$QUILL_SCRATCH/display
mkdir -p "$work" "$QUILL_APPDATA"
cp "$windows/Start.bmp" "$QUILL_APPDATA/"

start_xvfb 1024x768x24
# Wine's services started without a display (the headless runs); they
# start again on this one.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
at_exit 'wineserver -k 2>/dev/null || true'

# Waits up to $2 tenths of a second for the run whose status goes to $1.
wait_status() {
  for _ in $(seq 1 "$2"); do
    [[ -s $1 ]] && return 0
    sleep 0.1
  done
  return 1
}

# The saver's window, once it is on the screen: its geometry. With a
# geometry to skip, the first of its windows of another one: the About box
# beside the full-screen main window, which is listed too, and first while
# the box is still being made.
saver_geometry() {
  local skip=${1:-}
  for _ in $(seq 1 150); do
    local line
    line=$(xwininfo -root -tree | grep '"Quillfathom": ("quillfathom.scr"' |
      { [[ -n $skip ]] && grep -vF " $skip " || cat; } | head -1 || true)
    if [[ -n $line ]]; then
      sed -E 's/.* ([0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+) .*/\1/' <<<"$line"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

for ending in "key Escape" "mousemove 700 500"; do
  rm -f "$work/status"
  (cd "$work" && wine "$scr" /s >"$work/out" 2>"$work/err"; echo $? >"$work/status") &
  run=$!
  geometry=$(saver_geometry) || fail "/s showed no window: $(cat "$work/err")"
  [[ $geometry == 1024x768+0+0 ]] || fail "/s covers $geometry, not the 1024x768 screen"
  sleep 1.5
  [[ ! -s $work/status ]] || fail "/s ended by itself: $(cat "$work/err")"
  if [[ $ending == key* ]]; then
    # A second copy for the same user ends at once, and the first goes on.
    second=0
    (cd "$work" && timeout 20 wine "$scr" /s >/dev/null 2>&1) || second=$?
    [[ $second == 0 ]] || fail "a second /s ended with status $second"
    [[ ! -s $work/status ]] || fail "the first /s ended beside a second one"
  fi
  xdotool mousemove 512 384 2>/dev/null || true
  sleep 0.3
  # shellcheck disable=SC2086
  xdotool $ending
  wait_status "$work/status" 50 || fail "/s did not end on $ending"
  [[ $(cat "$work/status") == 0 ]] || fail "/s ended with status $(cat "$work/status") on $ending"
  wait "$run"
done
echo "/s covers the screen, keeps a second copy out and ends on a key and on a mouse move with status 0: ok"

# A new mode of the display is no input. In Wine's virtual desktop a mode
# change takes for real and every window is told (WM_DISPLAYCHANGE). The
# saver goes on, its window over the new size and its 400-pixel canvas in
# the middle of it (the title at the canvas's left edge), when the desktop
# shrinks and when it grows again; and a real move still ends it (the
# pointer is put away from where that move goes first). An X server's own
# change of size Wine does not pass on, so a desktop of its own it is.
title_left() {
  local bounds
  bounds=$(x_probe bounds FFFFFF 2>/dev/null) || return 1
  awk '{print $1}' <<<"$bounds"
}
wait_title_left() {
  for _ in $(seq 1 100); do
    [[ $(title_left || true) == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}
xdotool mousemove 1000 700
rm -f "$work/status"
(cd "$work" && wine explorer /desktop=relay,1024x768 "$scr" /s --side=400 >"$work/out" 2>"$work/err"
  echo $? >"$work/status") &
run=$!
wait_title_left 313 || fail "/s in a 1024x768 desktop put its title at $(title_left || echo nowhere), not 313"
cp "$windows/tests/windows/display_change.exe" "$work/"
for change in "800x600 201" "1024x768 313"; do
  read -r mode left <<<"$change"
  (cd "$work" && wine explorer /desktop=relay,1024x768 display_change.exe "$mode" >"$work/change") ||
    fail "the desktop took no $mode mode: $(cat "$work/change")"
  wait_title_left "$left" ||
    fail "after the change to $mode the title is at $(title_left || echo nowhere), not $left"
  geometry=$(saver_geometry) || fail "no saver's window after the change to $mode"
  [[ $geometry == "$mode+0+0" ]] || fail "after the change to $mode the saver's window is $geometry"
done
sleep 1
[[ ! -s $work/status ]] || fail "/s ended on a change of the display's mode"
xdotool mousemove 700 500
wait_status "$work/status" 50 || fail "/s did not end on a move after the changes of mode"
wait "$run"
echo "/s follows a smaller and a larger mode of the display, neither an input, a move after them still one: ok"

host_in=$work/host.in
rm -f "$host_in" "$work/status"
mkfifo "$host_in"
wine "$windows/tests/windows/preview_host.exe" <"$host_in" >"$work/host.out" &
exec 7>"$host_in"
for _ in $(seq 1 100); do [[ -s $work/host.out ]] && break; sleep 0.1; done
hwnd=$(head -1 "$work/host.out")
[[ $hwnd =~ ^[0-9]+$ ]] || fail "preview_host gave no window: $hwnd"
(cd "$work" && wine "$scr" /p "$hwnd" >"$work/out" 2>"$work/err"; echo $? >"$work/status") &
run=$!
answer=
for _ in $(seq 1 50); do
  echo child >&7
  sleep 0.2
  answer=$(tail -1 "$work/host.out")
  [[ $answer == child* ]] && break
done
[[ $answer == "child 152x112 other" ]] || fail "/p made no child of the host's size: $answer"
xdotool mousemove 60 60 mousemove 140 130 key a click 1 2>/dev/null || true
sleep 1
[[ ! -s $work/status ]] || fail "the preview ended on input: $(cat "$work/err")"
echo close >&7
exec 7>&-
wait_status "$work/status" 10 || fail "the preview outlived its host's window by a second"
[[ $(cat "$work/status") == 0 ]] || fail "the preview ended with status $(cat "$work/status")"
wait "$run"
echo "/p HWND: a 152x112 child, ignores input, ends within a second of its host: ok"

ini=$QUILL_APPDATA/QuilFath.ini
rm -f "$ini"
(cd "$work" && wine "$scr" /c --input="click:101 click:400 click:1 key:Escape" >"$work/out" 2>"$work/err") ||
  fail "/c ended with status $?: $(cat "$work/err")"
[[ $(od -An -c "$ini" | tr -d ' \n') == '[Options]\r\nSide=400\r\n' ]] || fail "/c wrote $(od -c "$ini")"
(cd "$work" && wine "$scr" /c:0 --input="click:101 click:100 click:1 key:Escape" >"$work/out" 2>"$work/err") ||
  fail "/c:0 ended with status $?"
[[ $(od -An -c "$ini" | tr -d ' \n') == '[Options]\r\nSide=0\r\n' ]] || fail "the second save left $(od -c "$ini")"
[[ $(find "$QUILL_APPDATA" -name '.QuilFath.ini.*' | wc -l) == 0 ]] || fail "a temporary file was left"
echo "/c writes the INI under %APPDATA%, a second save replaces it: ok"

# The About box's window follows a drag of its caption, which the program
# draws itself.
rm -f "$work/status"
(cd "$work" && wine "$scr" /c >"$work/out" 2>"$work/err"; echo $? >"$work/status") &
run=$!
geometry=$(saver_geometry 1024x768+0+0) || fail "/c showed no About box: $(cat "$work/err")"
IFS='x+' read -r width height x y <<<"$geometry"
# A drag that comes while the box is still being made may be lost, or
# taken up only in part: it is tried again from where the box is then,
# and one whole drag must move the box by exactly as much.
shown=$geometry
moved=
for _ in 1 2 3; do
  IFS='x+' read -r _ _ x y <<<"$geometry"
  want="${width}x${height}+$((x + 200))+$((y + 150))"
  xdotool mousemove $((x + 20)) $((y + 10)) mousedown 1 mousemove $((x + 120)) $((y + 85)) \
    mousemove $((x + 220)) $((y + 160)) mouseup 1
  for _ in $(seq 1 30); do
    moved=$(saver_geometry 1024x768+0+0)
    [[ $moved == "$want" ]] && break 2
    sleep 0.1
  done
  geometry=$moved
done
[[ $moved == "$want" ]] || fail "the About box shown at $shown went to $moved after drags of 200,150"
xdotool mousemove $((x + 300)) $((y + 200)) click 1 key Escape
wait_status "$work/status" 100 || fail "Esc did not close the dragged About box"
[[ $(cat "$work/status") == 0 ]] || fail "the About box ended with status $(cat "$work/status")"
wait "$run"
echo "/c: a drag of the caption moves the About box: ok"

# At 144 dots per inch (Wine's LogPixels) the About box is half as large
# again, its text in a font of that density.
set_log_pixels() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
set_log_pixels 144
rm -f "$work/status"
(cd "$work" && wine "$scr" /c >"$work/out" 2>"$work/err"; echo $? >"$work/status") &
run=$!
large=$(saver_geometry 1024x768+0+0) || fail "/c at 144 dots per inch showed no About box: $(cat "$work/err")"
IFS='x+' read -r large_width large_height _ _ <<<"$large"
awk -v w="$large_width" -v h="$large_height" -v w0="$width" -v h0="$height" \
  'BEGIN { exit !(w / w0 > 1.4 && w / w0 < 1.6 && h / h0 > 1.4 && h / h0 < 1.6) }' ||
  fail "at 144 dots per inch the About box is $large, at 96 ${width}x$height"
xdotool search --name '^Quillfathom$' key Escape 2>/dev/null || true
wait_status "$work/status" 100 || fail "Esc did not close the About box at 144 dots per inch"
wait "$run"
set_log_pixels 96
echo "/c at 144 dots per inch: the About box is $large against ${width}x$height: ok"

# No Start.bmp anywhere: the system's own message box says so, and Enter
# ends the run with status 0.
mkdir -p "$work/bare"
cp "$scr" "$work/bare/"
mv "$QUILL_APPDATA/Start.bmp" "$work/Start.bmp.away"
rm -f "$work/status"
(cd "$work/bare" && wine "$work/bare/Quillfathom.scr" /s >"$work/out" 2>"$work/err"; echo $? >"$work/status") &
run=$!
box=
for _ in $(seq 1 100); do
  box=$(xwininfo -root -tree | grep -m1 '"File not found!"' || true)
  [[ -n $box ]] && break
  sleep 0.1
done
[[ -n $box ]] || fail "no message box for the missing start picture: $(cat "$work/err")"
box_id=$(awk '{print $1}' <<<"$box")
# The box may still be coming up when it is first found: Enter again until
# it goes.
for _ in $(seq 1 10); do
  xdotool windowfocus "$box_id" key Return 2>/dev/null || true
  wait_status "$work/status" 5 && break
done
wait_status "$work/status" 50 || fail "the box did not end the run"
[[ $(cat "$work/status") == 0 ]] || fail "the run ended with status $(cat "$work/status") after the box"
wait "$run"
mv "$work/Start.bmp.away" "$QUILL_APPDATA/Start.bmp"
echo "no start picture: a MessageBoxW, Enter ends the run with status 0: ok"

# Two monitors side by side: a nested server with two Xinerama heads, which
# Wine's X11 driver lists as monitors when told not to ask RandR. The saver
# covers both and each shows a zoom of its own, its title over its canvas.
Xephyr -displayfd 3 +xinerama -screen 640x480 -screen 640x480 -ac -br -nolisten tcp \
  3>"$work/nested" 2>"$work/xephyr.log" &
nested=$!
at_exit "kill $nested 2>/dev/null || true"
for _ in $(seq 1 100); do
  [[ -s $work/nested ]] && break
  sleep 0.1
done
[[ -s $work/nested ]] || fail "Xephyr gave no display number: $(cat "$work/xephyr.log")"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
export DISPLAY=":$(tr -d '\n' <"$work/nested")"
rm -f "$work/status"
(cd "$work" && wine "$scr" /s --seed=5 --side=400 >"$work/out" 2>"$work/err"; echo $? >"$work/status") &
run=$!
geometry=$(saver_geometry) || fail "/s on two monitors showed no window: $(cat "$work/err")"
[[ $geometry == 1280x480+0+0 ]] || fail "/s on two monitors covers $geometry, not both"
titles=
for _ in $(seq 1 100); do
  # None yet (status 1) while the first picture is still to come.
  titles=$(x_probe bounds FFFFFF || true)
  read -r left _ right _ _ <<<"$titles"
  (( ${right:-0} > 640 && ${left:-640} < 640 )) && break
  sleep 0.1
done
(( ${right:-0} > 640 && ${left:-640} < 640 )) || fail "white text on one monitor only: $titles"
# Each monitor's half of the screen moves on, and the two show zooms of
# their own: halves that differ.
differs() {
  local status=0
  x_probe same-area "$@" || status=$?
  ((status < 2)) || fail "x_probe same-area $*: status $status"
  return $((1 - status))
}
x_probe grab "$work/first.png"
moved=
for _ in $(seq 1 100); do
  sleep 0.1
  x_probe grab "$work/later.png"
  moved=
  differs "$work/first.png" 0,0,640,480 "$work/later.png" 0,0 && moved+=" left"
  differs "$work/first.png" 640,0,640,480 "$work/later.png" 640,0 && moved+=" right"
  differs "$work/later.png" 0,0,640,480 "$work/later.png" 640,0 && moved+=" apart"
  [[ $moved == " left right apart" ]] && break
done
[[ $moved == " left right apart" ]] ||
  fail "in 10 s on two monitors only this changed or differed:${moved:- nothing}"
xdotool key Escape
wait_status "$work/status" 100 || fail "Esc did not end the run on two monitors"
[[ $(cat "$work/status") == 0 ]] || fail "the run on two monitors ended with status $(cat "$work/status")"
wait "$run"
echo "/s on two monitors: the saver covers both, a zoom of its own with its title on each: ok"
