# Shared by the display tests: a private Xvfb server, programs started
# under it, bounded waits for windows and exits, and clean-up on any exit.
# Source it, then call start_xvfb. X_PROBE names the x_probe program
# (pixels, a host window, close requests) for the calls below that use it. Every wait has a limit; nothing sleeps
# longer than one poll interval past the moment it waits for.
#
#   start_xvfb [WxHxD [ARGS...]] starts a server, exports DISPLAY (again
#                               after kill_xvfb: a new server); ARGS go to
#                               Xvfb as well (more screens, +xinerama)
#   kill_xvfb                   kills the server outright, as a crash would
#   spawn OUT ERR CMD...        runs CMD in the background; SPAWNED_PID
#   wait_for_window NAME SECS   prints the id of the window titled NAME
#   wait_for_exit PID SECS      waits for PID to end; EXITED_STATUS
#   expect_exit PID STATUS WHAT fails unless PID ends with STATUS in 10 s
#   expect_output FILE TEXT     fails unless FILE holds exactly TEXT
#   start_host W H [vroot]      a plain window at 0,0 to be drawn into, as
#                               XScreenSaver gives one; HOST, HOST_PID
#   window_size ID              prints WxH of the window
#   x_probe ARGS...             runs $X_PROBE
#   fail MESSAGE                prints MESSAGE and the logs, exits 1
#                               (script_lib.sh, with at_exit)

source "$(dirname "${BASH_SOURCE[0]}")/script_lib.sh"

XVFB_PID=
XVFB_SCRATCH=
XVFB_CHILDREN=()

require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

xvfb_cleanup() {
  local pid
  for pid in "${XVFB_CHILDREN[@]}"; do
    kill_own KILL "$pid"
  done
  if [[ -n $XVFB_PID ]]; then
    kill_own TERM "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  if [[ -n $XVFB_SCRATCH ]]; then
    rm -rf "$XVFB_SCRATCH"
  fi
}

start_xvfb() {
  local geometry=${1:-800x600x24}
  require_tools Xvfb xwininfo
  if [[ -z $XVFB_SCRATCH ]]; then
    XVFB_SCRATCH=$(mktemp -d)
    at_exit xvfb_cleanup
  fi
  rm -f "$XVFB_SCRATCH/display"
  # -displayfd picks a free display number and writes it once the server
  # accepts connections, so parallel tests never collide. -br: where no
  # window of ours lies (around a dialog's window) the root is black.
  Xvfb -displayfd 3 -screen 0 "$geometry" "${@:2}" -br -nolisten tcp -noreset \
    3>"$XVFB_SCRATCH/display" 2>"$XVFB_SCRATCH/xvfb.log" &
  XVFB_PID=$!
  local i
  for ((i = 0; i < 200; i++)); do
    if [[ -s $XVFB_SCRATCH/display ]]; then
      export DISPLAY=":$(tr -d '\n' <"$XVFB_SCRATCH/display")"
      unset XSCREENSAVER_WINDOW
      return 0
    fi
    is_running "$XVFB_PID" || fail "Xvfb did not start"
    sleep 0.05
  done
  fail "Xvfb gave no display number within 10 s"
}

kill_xvfb() {
  kill_own KILL "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}

spawn() {
  local out=$1 err=$2
  shift 2
  "$@" >"$out" 2>"$err" &
  SPAWNED_PID=$!
  XVFB_CHILDREN+=("$SPAWNED_PID")
}

# The id of a top-level window with exactly this title (the name SDL sets
# is UTF-8, which xwininfo finds and xdotool's name search does not).
find_window() {
  xwininfo -root -children 2>/dev/null |
    awk -v name="\"$1\"" 'index($0, name ":") { print $1; exit }'
}

wait_for_window() {
  local name=$1 seconds=$2 id i
  for ((i = 0; i < seconds * 20; i++)); do
    id=$(find_window "$name")
    if [[ -n $id ]] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# True while PID runs (an ended child stays a zombie until waited for).
is_running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ -n $state && $state != Z* ]]
}

# Waits for a child started by spawn (not from a subshell: only the shell
# that started it can collect its status). True when it ended in time, with
# its status in EXITED_STATUS; false after killing it at the limit.
wait_for_exit() {
  local pid=$1 seconds=$2 i
  EXITED_STATUS=
  for ((i = 0; i < seconds * 20; i++)); do
    if ! is_running "$pid"; then
      EXITED_STATUS=0
      wait "$pid" || EXITED_STATUS=$?
      return 0
    fi
    sleep 0.05
  done
  kill_own KILL "$pid"
  wait "$pid" 2>/dev/null || true
  return 1
}

XVFB_HOSTS=0
start_host() {
  # A name of its own: an earlier host's id read back would name a window
  # that is gone.
  local out="$XVFB_SCRATCH/host-$((++XVFB_HOSTS)).out"
  spawn "$out" "$XVFB_SCRATCH/host.log" "${X_PROBE:?}" window "$@"
  HOST_PID=$SPAWNED_PID
  local i
  for ((i = 0; i < 200; i++)); do
    [[ -s $out ]] && break
    sleep 0.05
  done
  HOST=$(cat "$out")
  [[ -n $HOST ]] || fail "no host window"
}

window_size() {
  xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

x_probe() {
  "${X_PROBE:?X_PROBE names the x_probe program}" "$@"
}

expect_exit() {
  local pid=$1 expected=$2 what=$3
  wait_for_exit "$pid" 10 || fail "$what: still running after 10 s"
  [[ $EXITED_STATUS == "$expected" ]] || fail "$what: status $EXITED_STATUS, not $expected"
}

expect_output() {
  [[ $(cat "$1") == "$2" ]] || fail "output was: $(cat "$1")"
}

# Exit status of a command without set -e ending the script.
status_of() {
  local status=0
  "$@" || status=$?
  echo "$status"
}
