#!/usr/bin/env bash
# The Windows build's Quillfathom.scr under Wine, held against the Linux
# build: the same seed and script give the same zoom in every frame and the
# same saved views digit for digit, and the same saved view renders to the
# same picture. Then, on a private Xvfb server, the screen saver as the
# Windows host starts it (display.sh).
#
#   tests/windows/wine_e2e.sh LINUX_BUILD WINDOWS_BUILD
#
# A fresh Wine prefix of its own, removed afterwards.
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
scr=$windows/Quillfathom.scr
same_pixels=$linux/tests/model/same_pixels
for needed in "$linux/quillfathom" "$same_pixels" "$scr" "$windows/Start.bmp"; do
  [[ -e $needed ]] || { echo "FAIL: $needed is missing" >&2; exit 1; }
done

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEARCH=win64
source "$(dirname "$0")/../support/script_lib.sh"
at_exit 'rm -rf "$scratch"'
at_exit 'wineserver -k 2>/dev/null || true'

started=$SECONDS
wineboot -u >/dev/null 2>&1 || fail "wineboot -u"
# No window frames or placement of Wine's own: the windows are as the
# program makes them.
for value in Managed Decorated; do
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /d N /f >/dev/null 2>&1
done
echo "a fresh Wine prefix: $((SECONDS - started)) s"
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -1)
[[ -n $appdata ]] || fail "no roaming application data in the new prefix"
export QUILL_SCR=$scr QUILL_APPDATA=$appdata/Quillfathom QUILL_SCRATCH=$scratch
export X_PROBE=$linux/tests/sdl/x_probe

# The name Windows lists is string 1.
if command -v x86_64-w64-mingw32-windres >/dev/null; then
  x86_64-w64-mingw32-windres -i "$scr" -O rc | grep -q '^ *1, "Quillfathom"' ||
    fail "string 1 of Quillfathom.scr is not \"Quillfathom\""
fi

# ---- headless: the same frames and saved views as the Linux build ----
mkdir -p "$scratch/linux" "$scratch/windows"
cp "$windows/Start.bmp" "$scratch/windows/"
cp "$linux/Start.bmp" "$scratch/linux/"
cmp -s "$windows/Start.bmp" "$linux/Start.bmp" || fail "the two builds rendered different start pictures"
# 1024 x 768 at side 600: 299 steps to a cycle, so twelve cycles, a shot and
# an F5 after each.
script=""
for i in $(seq -w 1 12); do script+=" wait:300 shot:f$i.png key:F5"; done
script+=" key:A"
(cd "$scratch/linux" && XDG_DATA_HOME=$PWD/data XDG_CONFIG_HOME=$PWD/config XDG_RUNTIME_DIR=$PWD \
  "$linux/quillfathom" --headless --seed=7 --input="$script") || fail "the Linux run"
(cd "$scratch/windows" && wine "$scr" /s --headless --seed=7 --input="$script") ||
  fail "the Windows run ended with status $?"
# Every row but the title's (rows 0 to 15) and the F5 line's (from row
# 704), which are each system's own glyphs: the 600 x 600 canvas and the
# black around it.
for i in $(seq -w 1 12); do
  "$same_pixels" "$scratch/windows/f$i.png" "$scratch/linux/f$i.png" 0,16,1024,688 ||
    fail "frame $i differs from the Linux build's"
  cmp "$appdata/Quillfathom/QFath$i.TVR" "$scratch/linux/data/quillfathom/QFath$i.TVR" ||
    fail "saved view $i differs from the Linux build's"
done
echo "12 cycles headless: every frame and saved view as on Linux: ok"

# A render counts on worker threads, each at 64-bit precision.
view=$scratch/linux/data/quillfathom/QFath06.TVR
"$linux/quillfathom" --render="$view" --size=640x480 --threads=4 --out="$scratch/linux/render.png" 2>/dev/null
# Windows paths, '\' and all: the picture goes into the folder named.
mkdir -p "$scratch/windows/out"
(cd "$scratch/windows" && wine "$scr" --render="$(winepath -w "$view")" --size=640x480 --threads=4 \
  --out='out\render.png' 2>/dev/null) || fail "the Windows render"
[[ -z $(find "$scratch/windows" -maxdepth 2 -name '.render.png.*') ]] || fail "the render left a temporary file"
"$same_pixels" "$scratch/windows/out/render.png" "$scratch/linux/render.png" ||
  fail "the render on four threads differs from the Linux build's"
echo "a render on four threads as on Linux: ok"

# /a (a password) has nothing to do; a preview without its window is refused.
status=0; wine "$scr" /a || status=$?
[[ $status == 0 ]] || fail "/a ended with status $status"
status=0; wine "$scr" /p 2>/dev/null || status=$?
[[ $status == 2 ]] || fail "/p without a window ended with status $status"
echo "/a and a bad /p: ok"

if [[ -x $(dirname "$0")/display.sh ]]; then
  "$(dirname "$0")/display.sh" "$windows"
fi
echo "Windows build under Wine: all ok in $((SECONDS - started)) s"
