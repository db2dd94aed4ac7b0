#!/usr/bin/env bash
# Two monitors' CPU: the saver on a private Xvfb server of 3840x1080 split
# into two RandR monitors of 1920x1080, side 600, once with the zoom on the
# primary alone (--every-monitor=0) and once with a zoom on each; the
# processor time of the whole process (every thread, GL's included) over a
# fixed wall time after a warm-up, and the second over the first (goal: at
# most 2.2). Run by hand:
#
#   bench/monitors_cpu.sh [BUILD_DIR] [SECONDS]
#
# Skips with a message (status 0) when Xvfb is missing.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
warmup=3
program=$build/quillfathom
probe=$build/tests/sdl/x_probe
for tool in Xvfb bc; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "monitors_cpu: skipped: $tool is not installed"
    exit 0
  fi
done
[[ -x $program && -x $probe && -f $build/Start.bmp ]] ||
  { echo "monitors_cpu: build $build first (quillfathom, x_probe)" >&2; exit 1; }

scratch=$(mktemp -d)
children=()
cleanup() {
  local pid
  for pid in "${children[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 3840x1080x24 -nolisten tcp -noreset \
  3>"$scratch/display" 2>"$scratch/xvfb.log" &
children+=($!)
for ((i = 0; i < 200; i++)); do
  [[ -s $scratch/display ]] && break
  sleep 0.05
done
[[ -s $scratch/display ]] || { echo "monitors_cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$scratch/display")"
unset XSCREENSAVER_WINDOW
"$probe" monitors 1920x1080+0+0 1920x1080+1920+0 >"$scratch/monitors" 2>&1 &
children+=($!)
for ((i = 0; i < 100; i++)); do
  [[ -s $scratch/monitors ]] && break
  sleep 0.05
done
[[ $(cat "$scratch/monitors") == ready ]] || { echo "monitors_cpu: no monitors" >&2; exit 1; }

# A home of its own: the start picture, side 600, nothing of the user's.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_DATA_HOME=$scratch/home/data
export XDG_RUNTIME_DIR=$scratch/home/runtime
mkdir -p "$XDG_CONFIG_HOME/quillfathom" "$XDG_DATA_HOME/quillfathom" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$build/Start.bmp" "$XDG_DATA_HOME/quillfathom/Start.bmp"
printf '[Options]\r\nSide=600\r\n' >"$XDG_CONFIG_HOME/quillfathom/QuilFath.ini"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# run ARGS...: the fraction of one core the saver with ARGS takes.
run() {
  local pid t0 t1 w0 w1
  "$program" "$@" >"$scratch/saver.log" 2>&1 &
  pid=$!
  children+=("$pid")
  sleep "$warmup"
  kill -0 "$pid" 2>/dev/null || { echo "monitors_cpu: the program ended early" >&2; exit 1; }
  t0=$(cpu_ticks "$pid")
  w0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(cpu_ticks "$pid")
  w1=$(date +%s.%N)
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "scale=4; ($t1 - $t0) / $ticks / ($w1 - $w0)" | bc -l
}

one=$(run --every-monitor=0)
two=$(run --every-monitor=1)
printf 'two monitors CPU, fraction of one core over %s s (3840x1080 Xvfb, two 1920x1080 monitors, side 600)\n' "$seconds"
printf '  the primary alone     %.3f\n' "$one"
printf '  a zoom on each        %.3f   %.2f of the primary alone\n' "$two" "$(echo "scale=3; $two / $one" | bc -l)"
printf 'goal: at most 2.20\n'
