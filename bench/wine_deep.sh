#!/usr/bin/env bash
# The Windows build's deep zoom under Wine against the Linux build's: the
# same headless run (a saved view of bench/deep_paths/, side 600, a fixed
# number of zoom steps) timed on both, on one core and on every core, and
# the Wine/Linux ratio of the wall times (goal: at most 1.5). Each run is
# timed a few times and the fastest kept, as the machine is shared. The
# Wine times include Wine's own start of a program, given alone on the
# first line. Run by hand:
#
#   bench/wine_deep.sh LINUX_BUILD WINDOWS_BUILD [STEPS]
#
# A fresh Wine prefix of its own, removed afterwards.
set -euo pipefail
linux=$(realpath "${1:?usage: wine_deep.sh LINUX_BUILD WINDOWS_BUILD [STEPS]}")
windows=$(realpath "${2:?usage: wine_deep.sh LINUX_BUILD WINDOWS_BUILD [STEPS]}")
steps=${3:-3000}
tries=3
paths=$(cd "$(dirname "$0")/deep_paths" && pwd)
for needed in "$linux/quillfathom" "$windows/Quillfathom.scr" "$linux/Start.bmp"; do
  [[ -e $needed ]] || { echo "wine_deep: $needed is missing" >&2; exit 1; }
done
command -v wine >/dev/null || { echo "wine_deep: skipped: wine is not installed"; exit 0; }

scratch=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEARCH=win64
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch
wineboot -u >/dev/null 2>&1
cp "$linux/Start.bmp" "$windows/Quillfathom.scr" "$scratch/"
cd "$scratch"

# The fastest of a few wall times of "$@", in seconds.
fastest() {
  local best="" t
  for _ in $(seq 1 "$tries"); do
    /usr/bin/time -f %e -o "$scratch/time" "$@" >/dev/null 2>&1
    t=$(tail -1 "$scratch/time")
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

printf 'Wine starting a program (/a): %s s\n' "$(fastest wine Quillfathom.scr /a)"
printf '%-16s %-6s %9s %9s %6s\n' view cores linux wine ratio
for view in seed1_1e-300 seed1_1e-1000; do
  cp "$paths/$view.TVR" .
  run=(--headless --side=600 --view="$view.TVR" --input="wait:$steps key:A")
  for cores in one all; do
    pin=()
    if [[ $cores == one ]]; then pin=(taskset -c 0); fi
    l=$(fastest "${pin[@]}" "$linux/quillfathom" "${run[@]}")
    w=$(fastest "${pin[@]}" wine Quillfathom.scr /s "${run[@]}")
    printf '%-16s %-6s %8ss %8ss %6.2f\n' "$view" "$cores" "$l" "$w" "$(awk -v a="$w" -v b="$l" 'BEGIN { print a / b }')"
  done
done
