#!/usr/bin/env bash
# The real XScreenSaver daemon on a private Xvfb server, with the README's
# programs: line exactly as it stands: ten rounds of -activate (the zoom on
# the screen within 4 s) and -deactivate (the saver gone within 3 s, the
# next round starting fine). The daemon refuses to run as root: as root the
# test runs it as an unprivileged user it finds or makes, and skips where it
# can do neither.
set -euo pipefail
here=$(dirname "$0")
source "$here/e2e_lib.sh"
source "$here/../sdl/xvfb_lib.sh"
require_tools xscreensaver xscreensaver-command xdotool
readme_command
start_xvfb 800x600x24

user_name=quillfathom-test
as_user=()
if ((EUID == 0)); then
  if ! id "$user_name" >/dev/null 2>&1 &&
    ! useradd --system --no-create-home --shell /usr/sbin/nologin "$user_name" 2>/dev/null; then
    echo "skipped: running as root, and no unprivileged user $user_name could be made"
    exit 77
  fi
  command -v runuser >/dev/null || { echo "skipped: runuser is not installed"; exit 77; }
  as_user=(runuser -u "$user_name" --)
fi

# A home of the user's own, outside any folder it may not enter; the
# program is found on PATH as the programs: line names it.
home=$(mktemp -d /tmp/quillfathom-daemon.XXXXXX)
chmod 755 "$home"
mkdir -p "$home/bin" "$home/.local/share/quillfathom" "$home/.config" "$home/runtime"
cp "$QUILL_BIN" "$home/bin/quillfathom"
cp "$QUILL_START_BMP" "$home/.local/share/quillfathom/Start.bmp"
{
  printf '%s\n' 'mode: one' 'selected: 0' 'lock: False' 'fade: False' 'unfade: False' \
    'splash: False' 'dpmsEnabled: False' 'timeout: 1:00:00' 'cycle: 0:00:00'
  readme_programs
  echo
} >"$home/.xscreensaver"
((EUID != 0)) || chown -R "$user_name" "$home"
chmod 700 "$home/runtime"
cleanup_daemon() {
  kill_own TERM "${daemon:-}"
  rm -rf "$home"
}
at_exit cleanup_daemon

user_env=(env -i HOME="$home" DISPLAY="$DISPLAY" PATH="$home/bin:/usr/bin:/bin"
  XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/.config"
  XDG_DATA_HOME="$home/.local/share" XDG_DATA_DIRS=/usr/share)
run_as_user() { "${as_user[@]}" "${user_env[@]}" "$@"; }

spawn "$XVFB_SCRATCH/daemon.out" "$XVFB_SCRATCH/daemon.log" \
  "${as_user[@]}" "${user_env[@]}" xscreensaver --no-splash --verbose
daemon=$SPAWNED_PID
for ((i = 0; i < 100; i++)); do
  run_as_user xscreensaver-command -version >/dev/null 2>&1 && break
  is_running "$daemon" || fail "the daemon did not start"
  sleep 0.1
done

# The saver's processes under this daemon (other tests run copies too).
savers() {
  ps -eo pid=,ppid=,comm= | awk -v root="$daemon" '
    { parent[$1] = $2; name[$1] = $3 }
    END {
      for (p in name) {
        if (name[p] != "quillfathom") continue
        for (q = parent[p]; q > 1; q = parent[q]) if (q == root) { print p; break }
      }
    }'
}

# Side 600 on 800 x 600: the canvas from 100,0; the field at 110,300.
slowest_up=0
slowest_gone=0
for ((round = 1; round <= 10; round++)); do
  start=$(date +%s%N)
  run_as_user xscreensaver-command -activate >/dev/null || fail "round $round: -activate refused"
  x_probe wait-pixel 110 300 FA1400 4000 || fail "round $round: no zoom on the screen within 4 s"
  up=$((($(date +%s%N) - start) / 1000000))
  [[ -n $(savers) ]] || fail "round $round: the zoom shows, but no saver runs"
  sleep "0.$((RANDOM % 500))"
  start=$(date +%s%N)
  run_as_user xscreensaver-command -deactivate >/dev/null || fail "round $round: -deactivate refused"
  sent=$((($(date +%s%N) - start) / 1000000))
  # A user who ends the saver moves the pointer on. xscreensaver-gfx
  # (6.06) takes the daemon's SIGTERM in only at its next X event, and
  # without one it may never pass it on to its hack.
  step=1
  while [[ -n $(savers) ]] && (($(date +%s%N) - start < 3000000000)); do
    xdotool mousemove_relative -- "$step" 0
    step=$((-step))
    sleep 0.05
  done
  gone=$((($(date +%s%N) - start) / 1000000))
  left=$(savers)
  if [[ -n $left ]]; then
    ps -e --forest -o pid=,ppid=,stat=,wchan:20=,args= | grep -B2 -A3 "xscreensaver\|quillfathom" >&2
    for pid in $left; do
      gdb -q -batch -p "$pid" -ex "thread apply all bt 15" 2>&1 | grep '^#\|^Thread' >&2 || true
    done
    fail "round $round: the saver still runs 3 s after -deactivate"
  fi
  echo "round $round: up after $up ms; -deactivate took $sent ms, the saver gone after $gone ms"
  ((up > slowest_up)) && slowest_up=$up
  ((gone > slowest_gone)) && slowest_gone=$gone
  # What the daemon logs when a hack ends on its own: "crashed", a status,
  # a signal other than its own SIGTERM.
  grep "(quillfathom)" "$XVFB_SCRATCH/daemon.log" | grep -q "crashed\|status [1-9]\|abnormal" &&
    fail "round $round: the daemon reports the saver ended badly"
done
echo "10 rounds under the daemon with \"$README_COMMAND\": up in at most $slowest_up ms, gone in at most $slowest_gone ms: ok"
