#!/usr/bin/env bash
# The real XScreenSaver daemon on a private Xvfb server, with the README's
# programs: line exactly as it stands: ten rounds of -activate (the zoom on
# the screen within 4 s) and -deactivate (the saver gone within 3 s by the
# SIGTERM it was sent, the next round starting fine). Then as its users meet
# it: a saved view as its file chooser writes it (~/...), the program
# installed under a prefix no XDG_DATA_DIRS names, and no start picture at
# all (the reason on the screen, no restarts, no crash). The daemon refuses
# to run as root: as root the test runs it as an unprivileged user it finds
# or makes, and skips where it can do neither.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
require_tools xscreensaver xscreensaver-command xdotool
readme_command
start_xvfb 800x600x24

user_name=qfxss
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
# ~/.xscreensaver with the README's line, or another one, as the only hack
# of the list (the daemon adds its own after it).
write_settings() {
  {
    printf '%s\n' 'mode: one' 'selected: 0' 'lock: False' 'fade: False' 'unfade: False' \
      'splash: False' 'dpmsEnabled: False' 'timeout: 1:00:00' 'cycle: 0:00:00' \
      'programs:                                                     \'
    echo "$1"
    echo
  } >"$home/.xscreensaver"
}
write_settings "$(readme_programs)"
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

# Ends the saver as a user does, and fails unless it is gone within 3 s.
deactivate() {
  local what=$1 step=1 sent left pid
  start=$(date +%s%N)
  run_as_user xscreensaver-command -deactivate >/dev/null || fail "$what: -deactivate refused"
  sent=$((($(date +%s%N) - start) / 1000000))
  # A user who ends the saver moves the pointer on. xscreensaver-gfx
  # (6.06) takes the daemon's SIGTERM in only at its next X event, and
  # without one it may never pass it on to its hack.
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
    fail "$what: the saver still runs 3 s after -deactivate"
  fi
  # What the daemon logs when a hack ends otherwise than by its own
  # SIGTERM: "crashed", "exited abnormally", a status.
  grep "(quillfathom)" "$XVFB_SCRATCH/daemon.log" | grep -q "crashed\|status [0-9]\|abnormal" &&
    fail "$what: the daemon reports the saver ended badly"
  DEACTIVATE_SENT=$sent
}

# The rounds end after a random wait, so that -deactivate meets the saver
# at any point of its start; the seed is logged, and QUILL_TEST_SEED=N
# plays a failed run's waits again.
seed=${QUILL_TEST_SEED:-$(( $(date +%s%N) % 32768 ))}
RANDOM=$seed
echo "random waits from seed $seed (QUILL_TEST_SEED=$seed repeats them)"

# Side 600 on 800 x 600: the canvas from 100,0; the field at 110,300.
slowest_up=0
slowest_gone=0
for ((round = 1; round <= 10; round++)); do
  start=$(date +%s%N)
  run_as_user xscreensaver-command -activate >/dev/null || fail "round $round: -activate refused"
  x_probe wait-pixel 110 300 FA1400 4000 || fail "round $round: no zoom on the screen within 4 s"
  up=$((($(date +%s%N) - start) / 1000000))
  [[ -n $(savers) ]] || fail "round $round: the zoom shows, but no saver runs"
  wait_ms=$((RANDOM % 500))
  sleep "$(printf '0.%03d' "$wait_ms")"
  deactivate "round $round"
  echo "round $round: up after $up ms, waited $wait_ms ms; -deactivate took $DEACTIVATE_SENT ms, the saver gone after $gone ms"
  ((up > slowest_up)) && slowest_up=$up
  ((gone > slowest_gone)) && slowest_gone=$gone
done
echo "10 rounds under the daemon with \"$README_COMMAND\": up in at most $slowest_up ms, gone in at most $slowest_gone ms: ok"

# Each change of ~/.xscreensaver is read again at the next activation; the
# log says which command was forked.
activate_with() {
  local line=$1 what=$2 i
  write_settings "$line"
  ((EUID != 0)) || chown "$user_name" "$home/.xscreensaver"
  touch -d '+2 seconds' "$home/.xscreensaver"
  forks=$(grep -c 'forked "quillfathom' "$XVFB_SCRATCH/daemon.log" || true)
  run_as_user xscreensaver-command -activate >/dev/null || fail "$what: -activate refused"
  for ((i = 0; i < 100; i++)); do
    (($(grep -c 'forked "quillfathom' "$XVFB_SCRATCH/daemon.log" || true) > forks)) && break
    sleep 0.05
  done
  FORKED=$(grep 'forked "quillfathom' "$XVFB_SCRATCH/daemon.log" | tail -1)
  [[ -n $FORKED ]] || fail "$what: no saver forked"
}

# A saved view as XScreenSaver's file chooser writes it: ~/... after
# "--view", handed over as it stands. The first image is the view's, not
# the start picture's field.
write_view_file "$home/.local/share/quillfathom/QFath01.TVR"
((EUID != 0)) || chown "$user_name" "$home/.local/share/quillfathom/QFath01.TVR"
activate_with '  quillfathom --root --view ~/.local/share/quillfathom/QFath01.TVR  \n\' "the saved view"
[[ $FORKED == *'--view ~/.local/share/quillfathom/QFath01.TVR"'* ]] ||
  fail "the saved view: the daemon forked $FORKED"
for ((i = 0; i < 80; i++)); do
  pixel=$(x_probe pixel 400 300)
  [[ $pixel != 000000 && $pixel != FA1400 ]] && break
  sleep 0.05
done
[[ $pixel != 000000 && $pixel != FA1400 ]] || fail "the saved view is not on the screen ($pixel)"
[[ -n $(savers) ]] || fail "the saved view: no saver runs"
deactivate "the saved view"
echo "a saved view from the file chooser (~/...): ok"

# Installed under a prefix of its own, the command on PATH a link to it:
# no start picture in the user's data folder, none under XDG_DATA_DIRS.
mkdir -p "$home/opt/bin" "$home/opt/share/quillfathom"
mv "$home/bin/quillfathom" "$home/opt/bin/quillfathom"
ln -s ../opt/bin/quillfathom "$home/bin/quillfathom"
mv "$home/.local/share/quillfathom/Start.bmp" "$home/opt/share/quillfathom/Start.bmp"
((EUID != 0)) || chown -R "$user_name" "$home/opt"
activate_with "$(readme_programs)" "another prefix"
x_probe wait-pixel 110 300 FA1400 4000 || fail "installed under another prefix: no zoom"
deactivate "another prefix"
echo "installed under a prefix no XDG_DATA_DIRS names: ok"

# No start picture anywhere: the reason on the screen, white on black and
# centred, and the same saver on until it is stopped; no restarts.
rm "$home/opt/share/quillfathom/Start.bmp"
activate_with "$(readme_programs)" "no start picture"
for ((i = 0; i < 80; i++)); do
  bounds=$(x_probe bounds FFFFFF) && break
  sleep 0.05
done
[[ -n ${bounds:-} ]] || fail "no start picture: nothing written on the screen"
read -r left top right bottom _ <<<"$bounds"
((left > 100 && right < 700 && top > 200 && bottom < 400 && left + right > 760 && left + right < 840)) ||
  fail "no start picture: the text is not centred ($bounds)"
first=$(savers)
sleep 2
[[ -n $first && $(savers) == "$first" ]] || fail "no start picture: the saver was restarted ($first, now $(savers))"
grep -q 'Start.bmp was not found' "$XVFB_SCRATCH/daemon.log" || fail "no start picture: the reason is not logged"
deactivate "no start picture"
echo "without a start picture: the reason on the screen, no restarts: ok"
