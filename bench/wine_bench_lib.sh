# Shared by the Wine benchmarks: the two builds from the command line, a
# scratch folder with a fresh Wine prefix of its own (removed, with its
# wine server, on any exit), and the saver and its start picture in it.
# Source it, then:
#
#   wine_bench_setup NAME USAGE TOOL... "$@"
#       skips (status 0) unless every TOOL is there; sets linux and
#       windows from the first two arguments (USAGE when missing), checks
#       the builds, exports WINEPREFIX and the XDG homes under scratch, and
#       copies Start.bmp and Quillfathom.scr there
#   wine_bench_prefix   makes the prefix (on DISPLAY when it is set) and
#                       works in scratch
#   bench_cleanup_steps+=(COMMAND)  run on exit, before the prefix goes

wine_bench_setup() {
  local name=$1 usage=$2
  shift 2
  while (($# > 0)) && [[ $1 != -- ]]; do
    command -v "$1" >/dev/null || { echo "$name: skipped: $1 is not installed"; exit 0; }
    shift
  done
  shift
  linux=$(realpath "${1:?usage: $usage}")
  windows=$(realpath "${2:?usage: $usage}")
  local needed
  for needed in "$linux/quillfathom" "$windows/Quillfathom.scr" "$linux/Start.bmp"; do
    [[ -e $needed ]] || { echo "$name: $needed is missing" >&2; exit 1; }
  done
  scratch=$(mktemp -d)
  bench_cleanup_steps=()
  trap wine_bench_cleanup EXIT
  export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEARCH=win64
  export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data XDG_CONFIG_HOME=$scratch/home/config
  export XDG_RUNTIME_DIR=$scratch/home/runtime
  mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" && chmod 700 "$XDG_RUNTIME_DIR"
  cp "$linux/Start.bmp" "$windows/Quillfathom.scr" "$scratch/"
}

wine_bench_cleanup() {
  local step
  for step in "${bench_cleanup_steps[@]}"; do eval "$step" || true; done
  wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}

wine_bench_prefix() {
  wineboot -u >/dev/null 2>&1
  cd "$scratch"
}
