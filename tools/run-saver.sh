#!/usr/bin/env bash
# Runs the saver from a build folder. The start picture goes first where the
# saver looks for it ($XDG_DATA_HOME/quillfathom, else
# ~/.local/share/quillfathom). With a usable display the saver then covers
# it until a key, a click or a mouse move ends it; without one it runs
# headless for a few thousand zoom steps and writes some frames as PNG
# files into the build folder, and says where they are.
#
#   tools/run-saver.sh [BUILD_DIR] [PLATFORM_OPTIONS...]
set -euo pipefail

build=${1:-build}
shift || true
program=$build/quillfathom
picture=$build/Start.bmp
[[ -x $program ]] || { echo "no program at $program: build first" >&2; exit 1; }
[[ -f $picture ]] || { echo "no start picture at $picture: build first" >&2; exit 1; }
build=$(cd "$build" && pwd)

data_home=${XDG_DATA_HOME:-}
[[ $data_home == /* ]] || data_home=$HOME/.local/share
system_dir=$data_home/quillfathom
mkdir -p "$system_dir"
cp "$picture" "$system_dir/Start.bmp"
echo "The start picture is in $system_dir"

display_usable() {
  if [[ -n ${DISPLAY:-} ]] && command -v xwininfo >/dev/null 2>&1; then
    xwininfo -root >/dev/null 2>&1 && return 0
  elif [[ -n ${DISPLAY:-} ]]; then
    return 0  # nothing to ask the server with: let the saver try
  fi
  if [[ -n ${WAYLAND_DISPLAY:-} ]]; then
    local socket=$WAYLAND_DISPLAY
    [[ $socket == /* ]] || socket=${XDG_RUNTIME_DIR:-/nonexistent}/$socket
    [[ -S $socket ]] && return 0
  fi
  return 1
}

if display_usable; then
  echo "Starting the saver on the display: a key, a click or a mouse move ends it (F5 saves the view)."
  status=0
  "$program" "$@" || status=$?
  # Status 1: no display could be opened after all; show it headless instead.
  [[ $status == 1 ]] || exit "$status"
  echo "The display could not be opened; running headless instead."
fi

frames=$build/saver-frames
mkdir -p "$frames"
rm -f "$frames"/frame-*.png
script=""
for n in 1 2 3 4 5 6; do
  script+="wait:500 shot:$frames/frame-$n.png "
done
script+="key:Escape"
echo "No display: running headless for 3000 zoom steps..."
"$program" --headless "$@" --input="$script"
shopt -s nullglob
shots=("$frames"/frame-*.png)
if ((${#shots[@]} == 0)); then
  echo "No frames were written (is another copy of the saver running?)." >&2
  exit 1
fi
echo "${#shots[@]} frames, one every 500 steps, are in $frames:"
printf '  %s\n' "${shots[@]}"
