# Shared by the compositor tests: a private headless sway with two outputs,
# run as an unprivileged user (sway refuses root), with a virtual pointer
# parked on it, and the saver started and watched there. Every wait has a
# limit. Source it, then call start_sway.
#
#   start_sway                 sway with HEADLESS-1 1280x800 at 0,0 and
#                              HEADLESS-2 1024x768 at 1280,0; SWAY_PID,
#                              SWAY_IPC (its socket for swaymsg)
#   kill_sway                  kills it outright, as a crash would
#   xwayland_display           prints the DISPLAY of sway's XWayland (empty
#                              without XWayland)
#   start_pointer              the virtual pointer, at 100,700 on output 1
#                              (not where any guess of ours would put it),
#                              and a keyboard
#   pointer COMMAND            one virtual_pointer command, waited for
#   start_saver ARGS...        the saver, in the background; SAVER_PID
#                              (SAVER_ENV: NAME=VALUE words for its
#                              environment; SDL_ON_WAYLAND: those of a run
#                              through SDL; SDL_LEAKS_UNCHECKED: of any run
#                              that SDL shows)
#   wait_saver SECS            waits for it to end; SAVER_STATUS (empty: still
#                              running), SAVER_SECONDS (how long it took)
#   saver_err                  what it printed on stderr
#   as_user CMD...             CMD as the user, on the compositor
#   shot NAME                  a grim screenshot of the whole layout, as the
#                              path of a PNG file
#   region_of FILE X Y W H     shot_probe's answer for that rectangle
#   parked_then_moved WHAT     a run with the pointer parked: still running
#                              5 s on, then a 20-pixel move ends it with 0
#   slow N                     N times QUILL_SLOWDOWN (sanitized builds run
#                              slower)
#   headless_view ARGS...      the view a headless run (as the test, in a home
#                              of its own) saves with its first F5, as the
#                              path of its parameter file; ARGS are the
#                              run's, its --input among them
#
# Environment: QUILL_BIN, QUILL_START_BMP, VIRTUAL_POINTER, SHOT_PROBE.

source "$(dirname "${BASH_SOURCE[0]}")/../support/script_lib.sh"

SWAY_USER=qfway
SWAY_PID=
SAVER_PID=
SAVER_STATUS=
POINTER_PID=
KEYBOARD_PID=
POINTER_FD=
POINTER_ANSWERS=0
SAVER_ENV=()
# For runs through SDL: its Wayland driver keeps some of what it allocates
# to the end, partly through libwayland-client, whose frames a sanitized
# build cannot unwind to tell SDL's from anyone's, so leaks go unchecked
# there (the saver's own Wayland backend stays checked).
SDL_LEAKS_UNCHECKED=(ASAN_OPTIONS=detect_leaks=0)
SDL_ON_WAYLAND=(SDL_VIDEODRIVER=wayland "${SDL_LEAKS_UNCHECKED[@]}")

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
  done
}
require_tools sway grim wtype setpriv

# The user's own copies of everything, in a folder it may enter.
SWAY_HOME=$(mktemp -d -t quillfathom-sway.XXXXXX)
chmod 755 "$SWAY_HOME"
mkdir -p "$SWAY_HOME/bin" "$SWAY_HOME/data/quillfathom" "$SWAY_HOME/config" \
  "$SWAY_HOME/runtime" "$SWAY_HOME/out"
cp "$QUILL_BIN" "$SWAY_HOME/bin/quillfathom"
cp "${VIRTUAL_POINTER:?}" "$SWAY_HOME/bin/virtual_pointer"
cp "$QUILL_START_BMP" "$SWAY_HOME/data/quillfathom/Start.bmp"
chmod 700 "$SWAY_HOME/runtime"
RUN_ERR=$SWAY_HOME/out/saver.err  # shown by fail
cat >"$SWAY_HOME/sway.conf" <<EOF
output HEADLESS-1 mode 1280x800 position 0 0
output HEADLESS-2 mode 1024x768 position 1280 0
exec printenv DISPLAY >"$SWAY_HOME/out/display"
EOF

become=()
if ((EUID == 0)); then
  if ! id "$SWAY_USER" >/dev/null 2>&1 &&
    ! useradd --system --no-create-home --shell /usr/sbin/nologin "$SWAY_USER" 2>/dev/null; then
    echo "skipped: running as root, and no unprivileged user $SWAY_USER could be made"
    exit 77
  fi
  chown -R "$SWAY_USER" "$SWAY_HOME"
  # setpriv runs the command in this very process: its id is the program's.
  become=(setpriv --reuid="$SWAY_USER" --regid="$(id -g "$SWAY_USER")" --clear-groups --)
fi

user_env() {
  echo HOME="$SWAY_HOME" PATH="$SWAY_HOME/bin:/usr/bin:/bin" XDG_RUNTIME_DIR="$SWAY_HOME/runtime" \
    XDG_CONFIG_HOME="$SWAY_HOME/config" XDG_DATA_HOME="$SWAY_HOME/data" XDG_DATA_DIRS=/usr/share
}
# Run straight from the caller (never from a function in a subshell), so
# that a background job's $! is the command's own id.
user_command() {
  # shellcheck disable=SC2046
  USER_COMMAND=("${become[@]}" env -i $(user_env) WAYLAND_DISPLAY="$WAYLAND_NAME")
}
as_user() {
  user_command
  "${USER_COMMAND[@]}" "$@"
}

sway_cleanup() {
  [[ -z $POINTER_FD ]] || exec {POINTER_FD}>&-
  local pid
  for pid in "$SAVER_PID" "$POINTER_PID" "$KEYBOARD_PID" "$SWAY_PID"; do
    [[ -z $pid ]] || kill -KILL "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$SWAY_HOME"
}
at_exit sway_cleanup

is_running() { kill -0 "$1" 2>/dev/null; }

start_sway() {
  rm -f "$SWAY_HOME"/runtime/wayland-* "$SWAY_HOME"/runtime/sway-ipc.*
  # shellcheck disable=SC2046
  "${become[@]}" env -i $(user_env) WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_HEADLESS_OUTPUTS=2 WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$SWAY_HOME/sway.conf" >"$SWAY_HOME/out/sway.log" 2>&1 &
  SWAY_PID=$!
  local i socket
  for ((i = 0; i < 100; i++)); do
    socket=$(find "$SWAY_HOME/runtime" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -printf '%f\n' |
      head -n 1)
    [[ -z $socket ]] || break
    is_running "$SWAY_PID" || fail "sway did not start: $(tail -n 5 "$SWAY_HOME/out/sway.log")"
    sleep 0.1
  done
  [[ -n $socket ]] || fail "sway made no Wayland socket in 10 s"
  WAYLAND_NAME=$socket
  # Both outputs up before anything is shown on them.
  local ipc
  for ((i = 0; i < 100; i++)); do
    ipc=$(find "$SWAY_HOME/runtime" -maxdepth 1 -name 'sway-ipc.*' | head -n 1)
    SWAY_IPC=$ipc
    [[ -n $ipc ]] &&
      [[ $(as_user SWAYSOCK="$ipc" swaymsg -t get_outputs 2>/dev/null |
        grep -c '"name": "HEADLESS-') == 2 ]] && return
    sleep 0.1
  done
  fail "sway did not show two outputs"
}

xwayland_display() {
  local i
  for ((i = 0; i < 50; i++)); do
    [[ -e $SWAY_HOME/out/display ]] && break
    sleep 0.1
  done
  cat "$SWAY_HOME/out/display" 2>/dev/null || true
}

# The input tools go with it (a sleeping wtype would not notice).
kill_sway() {
  kill -KILL "$SWAY_PID"
  wait "$SWAY_PID" 2>/dev/null || true
  [[ -z $POINTER_FD ]] || exec {POINTER_FD}>&-
  kill -KILL "$POINTER_PID" "$KEYBOARD_PID" 2>/dev/null || true
  SWAY_PID=
  POINTER_PID=
  KEYBOARD_PID=
  POINTER_FD=
}

pointer() {
  echo "$*" >&"$POINTER_FD"
  POINTER_ANSWERS=$((POINTER_ANSWERS + 1))
  local i
  for ((i = 0; i < 50; i++)); do
    (($(grep -c '^ok$' "$SWAY_HOME/out/pointer.out") >= POINTER_ANSWERS)) && return
    sleep 0.1
  done
  fail "the virtual pointer did not take \"$*\": $(cat "$SWAY_HOME/out/pointer.err")"
}

start_pointer() {
  rm -f "$SWAY_HOME/pointer.in" "$SWAY_HOME/out/pointer.out"
  mkfifo "$SWAY_HOME/pointer.in"
  ((EUID != 0)) || chown "$SWAY_USER" "$SWAY_HOME/pointer.in"
  user_command
  "${USER_COMMAND[@]}" virtual_pointer <"$SWAY_HOME/pointer.in" >"$SWAY_HOME/out/pointer.out" \
    2>"$SWAY_HOME/out/pointer.err" &
  POINTER_PID=$!
  exec {POINTER_FD}>"$SWAY_HOME/pointer.in"
  POINTER_ANSWERS=1
  pointer abs 100 700 2304 800
  # A keyboard there all along, as on a desk: a keyboard that comes with
  # its first key (each wtype brings one) loses that key to a client that
  # asks for the keyboard only once it is there. This one types nothing
  # before the test ends.
  "${USER_COMMAND[@]}" wtype -s 3600000 x >/dev/null 2>&1 &
  KEYBOARD_PID=$!
}

start_saver() {
  user_command
  "${USER_COMMAND[@]}" "${SAVER_ENV[@]}" quillfathom "$@" >"$SWAY_HOME/out/saver.out" 2>"$SWAY_HOME/out/saver.err" &
  SAVER_PID=$!
  SAVER_STARTED=$(date +%s%N)
  SAVER_STATUS=
}

wait_saver() {
  local limit=$(($(date +%s%N) + $(awk -v s="$1" 'BEGIN { printf "%.0f", s * 1e9 }')))
  while is_running "$SAVER_PID" && (($(date +%s%N) < limit)); do sleep 0.05; done
  if is_running "$SAVER_PID"; then
    SAVER_STATUS=
    return
  fi
  SAVER_STATUS=0
  wait "$SAVER_PID" || SAVER_STATUS=$?
  SAVER_PID=
  SAVER_SECONDS=$(awk -v n="$(date +%s%N)" -v s="$SAVER_STARTED" 'BEGIN { printf "%.2f", (n - s) / 1e9 }')
}

saver_err() { cat "$SWAY_HOME/out/saver.err"; }

shot() {
  local file=$SWAY_HOME/out/$1.png
  as_user grim "$file" || fail "grim took no screenshot"
  echo "$file"
}

region_of() { "${SHOT_PROBE:?}" "$@"; }

parked_then_moved() {
  start_saver
  wait_saver "$(slow 5)"
  [[ -z $SAVER_STATUS ]] ||
    fail "$1: with the pointer parked the saver ended by itself (status $SAVER_STATUS)"
  pointer move 20 0
  wait_saver "$(slow 2)"
  [[ $SAVER_STATUS == 0 ]] || fail "$1, after a 20-pixel move: status '${SAVER_STATUS:-still running}'"
}

HEADLESS_HOME=$SWAY_HOME/headless
mkdir -p "$HEADLESS_HOME/data/quillfathom" "$HEADLESS_HOME/config" "$HEADLESS_HOME/runtime"
chmod 700 "$HEADLESS_HOME/runtime"
cp "$QUILL_START_BMP" "$HEADLESS_HOME/data/quillfathom/Start.bmp"
headless_view() {
  local file=$HEADLESS_HOME/data/quillfathom/QFath01.TVR
  rm -f "$file"
  # A lock of its own: another copy holding the shared one would make this
  # one end at once, saving nothing.
  XDG_DATA_HOME=$HEADLESS_HOME/data XDG_CONFIG_HOME=$HEADLESS_HOME/config HOME=$HEADLESS_HOME \
    XDG_RUNTIME_DIR=$HEADLESS_HOME/runtime "$QUILL_BIN" --headless "$@" >/dev/null 2>&1 ||
    fail "the headless run $* failed"
  [[ -f $file ]] || fail "the headless run $* saved no view"
  echo "$file"
}

slow() { awk -v n="$1" -v k="${QUILL_SLOWDOWN:-1}" 'BEGIN { print n * k }'; }
