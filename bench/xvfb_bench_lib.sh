# Shared by the display benchmarks: a private Xvfb server, a home of their
# own with the start picture at side 600, and the processor time of a
# process over a fixed wall time after a warm-up. Sourced with `build`,
# `seconds` and `warmup` set.
#
#   bench_setup NAME TOOL...  skips (status 0) unless every TOOL is there;
#                             checks the build; scratch folder, clean-up
#   bench_xvfb WxH            starts Xvfb of that screen, exports DISPLAY
#   bench_home                XDG homes: Start.bmp and Side=600
#   bench_measure PID         the fraction of one core PID takes

bench_setup() {
  bench_name=$1
  shift
  program=$build/quillfathom
  probe=$build/tests/sdl/x_probe
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$bench_name: skipped: $tool is not installed"
      exit 0
    fi
  done
  [[ -x $program && -x $probe && -f $build/Start.bmp ]] ||
    { echo "$bench_name: build $build first (quillfathom, x_probe)" >&2; exit 1; }
  scratch=$(mktemp -d)
  children=()
  trap bench_cleanup EXIT
}

bench_cleanup() {
  local pid
  for pid in "${children[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}

bench_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset \
    3>"$scratch/display" 2>"$scratch/xvfb.log" &
  children+=($!)
  local i
  for ((i = 0; i < 200; i++)); do
    [[ -s $scratch/display ]] && break
    sleep 0.05
  done
  [[ -s $scratch/display ]] || { echo "$bench_name: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(tr -d '\n' <"$scratch/display")"
  unset XSCREENSAVER_WINDOW
}

bench_home() {
  export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_DATA_HOME=$scratch/home/data
  export XDG_RUNTIME_DIR=$scratch/home/runtime
  mkdir -p "$XDG_CONFIG_HOME/quillfathom" "$XDG_DATA_HOME/quillfathom" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  cp "$build/Start.bmp" "$XDG_DATA_HOME/quillfathom/Start.bmp"
  printf '[Options]\r\nSide=600\r\n' >"$XDG_CONFIG_HOME/quillfathom/QuilFath.ini"
}

# Processor time of every thread of PID in nanoseconds: at side 600 the
# saver takes about a hundredth of a core, a dozen clock ticks in 10 s.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }

bench_measure() {
  local pid=$1 t0 t1 w0 w1
  sleep "$warmup"
  kill -0 "$pid" 2>/dev/null || { echo "$bench_name: the program ended early" >&2; exit 1; }
  t0=$(cpu_ns "$pid")
  w0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(cpu_ns "$pid")
  w1=$(date +%s.%N)
  echo "scale=4; ($t1 - $t0) / 1000000000 / ($w1 - $w0)" | bc -l
}
