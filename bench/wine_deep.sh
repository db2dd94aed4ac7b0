#!/usr/bin/env bash
# The Windows build's deep zoom under Wine against the Linux build's: the
# same headless run (a saved view of bench/deep_paths/, side 600, a fixed
# number of zoom steps) timed on both, on one core and on every core, and
# the Wine/Linux ratio of the wall times (goal: at most 1.5). The two are
# timed in turn a few times and the median of each kept, so that a busy
# spell of a shared machine falls on both. The Wine times include Wine's
# own start of a program, given alone on the first line. Run by hand:
#
#   bench/wine_deep.sh LINUX_BUILD WINDOWS_BUILD [STEPS]
#
# A fresh Wine prefix of its own, removed afterwards.
set -euo pipefail
paths=$(cd "$(dirname "$0")/deep_paths" && pwd)
source "$(dirname "$0")/wine_bench_lib.sh"
wine_bench_setup wine_deep "wine_deep.sh LINUX_BUILD WINDOWS_BUILD [STEPS]" wine -- "$@"
steps=${3:-3000}
tries=5
wine_bench_prefix

# The wall time of "$@" in seconds, added to the file $1.
timed() {
  local times=$1
  shift
  /usr/bin/time -f %e -o "$scratch/time" "$@" >/dev/null 2>&1
  tail -1 "$scratch/time" >>"$times"
}
median() { sort -n "$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

for _ in $(seq 1 "$tries"); do timed "$scratch/start" wine Quillfathom.scr /a; done
printf 'Wine starting a program (/a): %s s\n' "$(median "$scratch/start")"
printf '%-16s %-6s %9s %9s %6s\n' view cores linux wine ratio
for view in seed1_1e-300 seed1_1e-1000; do
  cp "$paths/$view.TVR" .
  run=(--headless --side=600 --view="$view.TVR" --input="wait:$steps key:A")
  for cores in one all; do
    pin=()
    if [[ $cores == one ]]; then pin=(taskset -c 0); fi
    rm -f "$scratch/linux" "$scratch/wine"
    for _ in $(seq 1 "$tries"); do
      timed "$scratch/linux" "${pin[@]}" "$linux/quillfathom" "${run[@]}"
      timed "$scratch/wine" "${pin[@]}" wine Quillfathom.scr /s "${run[@]}"
    done
    l=$(median "$scratch/linux")
    w=$(median "$scratch/wine")
    printf '%-16s %-6s %8ss %8ss %6.2f\n' "$view" "$cores" "$l" "$w" "$(awk -v a="$w" -v b="$l" 'BEGIN { print a / b }')"
  done
done
