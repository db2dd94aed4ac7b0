#!/usr/bin/env bash
# The Windows build's pace on a display under Wine, deep in the zoom: the
# saver as the host starts it (/s) on a private Xvfb server, from a saved
# view of bench/deep_paths/ at 1e-1000, side 600 and 1000, seed 1. F5 is pressed
# twice, SECONDS apart, after a warm-up; a headless run of the Linux build
# from the same view finds how many steps each saved file is (the zoom is
# the same step for step on both), and the steps between them over the
# time between the keys is the pace (goal: 60 steps a second). The Linux
# build on the same server is measured alike, and each run's processor
# time over the span too, as a fraction of one core. Run by hand:
#
#   bench/wine_display.sh LINUX_BUILD WINDOWS_BUILD [SECONDS]
#
# A fresh Wine prefix of its own, removed afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
paths=$here/deep_paths
source "$here/wine_bench_lib.sh"
wine_bench_setup wine_display "wine_display.sh LINUX_BUILD WINDOWS_BUILD [SECONDS]" \
  wine Xvfb xdotool xwininfo -- "$@"
span_seconds=${3:-10}
warmup=3
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>/dev/null &
bench_cleanup_steps+=("kill $!")
for _ in $(seq 1 100); do [[ -s $scratch/display ]] && break; sleep 0.05; done
[[ -s $scratch/display ]] || { echo "wine_display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$scratch/display")"
wine_bench_prefix
# No window frames or placement of Wine's own, as in tests/windows/: the
# saver's window is as the program makes it, and takes the keys.
for value in Managed Decorated; do
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /d N /f >/dev/null 2>&1
done
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -1)
mkdir -p "$appdata/Quillfathom" "$XDG_DATA_HOME/quillfathom"

now() { date +%s%N; }
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

source "$here/../tests/support/view_steps_lib.sh"
# The lines of a deep parameter file that place its view (steps_of's).
view_of() { grep -E '^(Centre|Span) [XY]:=' "$1" | tr -d '\r'; }
# The spans' logarithms together, as a double holds no 1e-1000.
size_of() {
  awk '/^Span/ { split($3, p, "e"); size += log(p[1]) / log(10) + p[2] } END { printf "%.17g\n", size }'
}

# The view a headless run of the Linux build saves after N steps.
view_after() {
  local home=$scratch/search
  rm -rf "$home" && mkdir -p "$home/runtime"
  (cd "$home" && XDG_DATA_HOME=$home XDG_CONFIG_HOME=$home XDG_RUNTIME_DIR=$home/runtime \
    "$linux/quillfathom" --headless --screen=1280x1024 --side="$side" --seed=1 --view="$scratch/$view.TVR" \
    --input="wait:$1 key:F5 key:Escape" >/dev/null 2>&1)
  view_of "$home/quillfathom/QFath01.TVR"
}

# Pace and processor time of one run, the command after the folder of its
# saved views. Wine's start runs the program in its own process.
measure() {
  local saved=$1
  shift
  rm -f "$saved"/QFath*.TVR
  "$@" >"$scratch/out" 2>&1 &
  local pid=$!
  for _ in $(seq 1 200); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Quillfathom"' && break
    sleep 0.1
  done
  sleep "$warmup"
  kill -0 "$pid" 2>/dev/null || { echo "wine_display: the run ended early: $(cat "$scratch/out")" >&2; return 1; }
  xdotool mousemove 640 512 2>/dev/null || true
  local first last c0 c1
  c0=$(cpu_ticks "$pid")
  first=$(now)
  xdotool key F5
  sleep "$span_seconds"
  last=$(now)
  xdotool key F5
  c1=$(cpu_ticks "$pid")
  for _ in $(seq 1 50); do [[ -f $saved/QFath02.TVR ]] && break; sleep 0.1; done
  xdotool key Escape
  wait "$pid" || true
  [[ -f $saved/QFath02.TVR ]] || { echo "wine_display: F5 saved no second view" >&2; return 1; }
  local most=$(((warmup + span_seconds + 5) * 70)) from to
  from=$(steps_of "$saved/QFath01.TVR" "$most")
  to=$(steps_of "$saved/QFath02.TVR" "$most")
  awk -v n=$((to - from)) -v a="$first" -v b="$last" -v c=$((c1 - c0)) -v t="$ticks" \
    'BEGIN { s = (b - a) / 1e9; printf "%6.1f steps/s %6.2f cores\n", n / s, c / t / s }'
}

printf '%-16s %-5s %-6s %s\n' view side build pace
for view in seed1_1e-1000; do
  cp "$paths/$view.TVR" .
  for side in 600 1000; do
    printf '%-16s %-5s %-6s %s\n' "$view" "$side" linux \
      "$(measure "$XDG_DATA_HOME/quillfathom" "$linux/quillfathom" --side="$side" --seed=1 --view="$view.TVR")"
    printf '%-16s %-5s %-6s %s\n' "$view" "$side" wine \
      "$(measure "$appdata/Quillfathom" wine Quillfathom.scr /s --side="$side" --seed=1 --view="$view.TVR")"
  done
done
