# Shared by the end-to-end scripts: a scratch home for one run of the real
# program (its own XDG directories, so that the lock, the INI file and the
# parameter files of one test never meet another's), bounded runs, and
# checks that print what went wrong. Scratch homes go when the script ends.
# The display helpers of ../support/xvfb_lib.sh come with it.
#
#   e2e_setup                 fresh scratch home; cd into its working directory
#   install_start_picture     Start.bmp into the system directory
#   set_side VALUE            writes the side setting
#   run_saver SECS ARGS...    runs the program; RUN_STATUS, RUN_OUT, RUN_ERR
#   fail MESSAGE              prints MESSAGE and the last run's output, exits 1
#                             (script_lib.sh, with at_exit)
#   expect_status N WHAT      fails unless the last run ended with N
#   expect_png FILE           fails unless FILE is a PNG image
#   expect_zoom_alone SHOT X,Y WxH SEED STEPS
#                             fails unless the WxH part of SHOT at X,Y is what
#                             a run on a WxH monitor alone with SEED shows
#                             STEPS steps in (another monitor's own zoom)
#   left_behind               prints every file of the working directory,
#                             hidden ones too, but the views (*.TVR)
#   span_of FILE              its "Span X" value; empty without the deep lines
#   walk_deep_spans N         over QFath01 ... N in the system directory: from
#                             the first with the deep lines on, every one has
#                             them and half the span before; DEEP_CYCLES and
#                             LAST_SPAN say how many and where it ended
#   wait_for_lock FILE PID    waits (10 s at most) until PID holds a lock on
#                             FILE, as /proc/locks shows it; false at once
#                             when PID ends first
#   readme_programs           prints the README's line for the programs: list
#                             of ~/.xscreensaver
#   readme_command            README_COMMAND: the command of that line
#
# Environment: QUILL_BIN (the program), QUILL_START_BMP (the picture),
# QUILL_SCRATCH (a folder of this test's own), QUILL_README (the README).

: "${QUILL_BIN:?QUILL_BIN names the program}"
: "${QUILL_START_BMP:?QUILL_START_BMP names the start picture}"
: "${QUILL_SCRATCH:?QUILL_SCRATCH names a scratch folder}"

source "$(dirname "${BASH_SOURCE[0]}")/../support/script_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb_lib.sh"

E2E_HOME=
RUN_STATUS=
RUN_OUT=
RUN_ERR=

e2e_setup() {
  mkdir -p "$QUILL_SCRATCH"
  E2E_HOME=$(mktemp -d "$QUILL_SCRATCH/run.XXXXXX")
  at_exit "rm -rf '$E2E_HOME'; rmdir '$QUILL_SCRATCH' 2>/dev/null"
  mkdir -p "$E2E_HOME/config" "$E2E_HOME/data" "$E2E_HOME/runtime" "$E2E_HOME/cwd" \
    "$E2E_HOME/share"
  chmod 700 "$E2E_HOME/runtime"
  export XDG_CONFIG_HOME=$E2E_HOME/config
  export XDG_DATA_HOME=$E2E_HOME/data
  export XDG_RUNTIME_DIR=$E2E_HOME/runtime
  export XDG_DATA_DIRS=$E2E_HOME/share
  export HOME=$E2E_HOME
  unset XSCREENSAVER_WINDOW
  SYSTEM_DIR=$XDG_DATA_HOME/quillfathom
  cd "$E2E_HOME/cwd"
}

install_start_picture() {
  mkdir -p "$SYSTEM_DIR"
  cp "$QUILL_START_BMP" "$SYSTEM_DIR/Start.bmp"
}

set_side() {
  mkdir -p "$XDG_CONFIG_HOME/quillfathom"
  printf '[Options]\r\nSide=%s\r\n' "$1" >"$XDG_CONFIG_HOME/quillfathom/QuilFath.ini"
}

# A parameter file as the saver writes it at side 400 (CR LF line ends).
write_view_file() {
  printf '%s\r\n' 'Tessavire File 1.0' '' 'Name:= Fractal' 'Fractal:= Mandelbrot' \
    'Low X:= -1.158583984375000000' 'High X:= -1.158408203125000000' \
    'Low Y:= -0.202880859375000000' 'High Y:= -0.202705078125000000' \
    'Width:= 400' 'Height:= 400' 'Iterations:= 648' 'Coloringmethod:= Periods' \
    'Palette:= Normal' 'BandWidth:= 2' >"$1"
}

run_saver() {
  local seconds=$1
  shift
  RUN_OUT=$E2E_HOME/run.out
  RUN_ERR=$E2E_HOME/run.err
  RUN_STATUS=0
  timeout --signal=KILL "$seconds" "$QUILL_BIN" "$@" >"$RUN_OUT" 2>"$RUN_ERR" || RUN_STATUS=$?
}

expect_status() {
  [[ $RUN_STATUS == "$1" ]] || fail "$2: exit status $RUN_STATUS, not $1"
}

span_of() { sed -n 's/^Span X:= \([^\r]*\)\r$/\1/p' "$1"; }

walk_deep_spans() {
  DEEP_CYCLES=0
  LAST_SPAN=""
  local k file span
  for ((k = 1; k <= $1; k++)); do
    file=$(printf '%s/QFath%02d.TVR' "$SYSTEM_DIR" "$k")
    [[ -s $file ]] || fail "no file of cycle $k"
    span=$(span_of "$file")
    if [[ -z $span ]]; then
      ((DEEP_CYCLES == 0)) || fail "cycle $k has no deep lines after $DEEP_CYCLES that had: a start-over"
      continue
    fi
    ((++DEEP_CYCLES))
    if [[ -n $LAST_SPAN ]]; then
      awk -v a="$LAST_SPAN" -v b="$span" 'BEGIN { exit !(b / a > 0.4999999 && b / a < 0.5000001) }' ||
        fail "cycle $k: span $span is not half of $LAST_SPAN"
    fi
    LAST_SPAN=$span
  done
}

left_behind() {
  local f
  for f in * .*; do
    [[ -e $f && $f != . && $f != .. && $f != *.TVR ]] && echo "$f"
  done
  return 0
}

expect_png() {
  [[ -s $1 ]] || fail "no picture at $1"
  [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "$1 is no PNG file"
}

expect_zoom_alone() {
  local shot=$1 at=$2 size=$3 seed=$4 steps=$5
  run_saver 60 --headless --seed="$seed" --screen="$size" \
    --input="wait:$steps shot:$E2E_HOME/alone.png key:Escape"
  expect_status 0 "the monitor alone"
  "$SAME_PART" "$E2E_HOME/alone.png" 0,0 "$shot" "$at" "${size/x/,}" ||
    fail "the monitor at $at has not its own zoom, that of seed $seed alone"
}

# Waits until process PID catches SIGNAL (a number) with a handler of its
# own, as /proc shows it; fails once it has ended. Until its exec a child
# started with & is still this shell, which catches SIGTERM for its EXIT
# trap: its handlers are not the program's.
wait_for_handler() {
  local pid=$1 signal=$2 i caught shell
  shell=$(readlink "/proc/$$/exe")
  for ((i = 0; i < 200; i++)); do
    if [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$shell" ]]; then
      sleep 0.05
      continue
    fi
    caught=$(awk '$1 == "SigCgt:" { print $2 }' "/proc/$pid/status" 2>/dev/null) || return 1
    [[ -n $caught ]] || return 1
    (((16#$caught >> (signal - 1)) & 1)) && return 0
    sleep 0.05
  done
  return 1
}

wait_for_lock() {
  local file=$1 pid=$2 i inode
  for ((i = 0; i < 200; i++)); do
    if inode=$(stat -c %i "$file" 2>/dev/null) &&
      awk -v pid="$pid" -v inode="$inode" '
        $5 == pid { n = split($6, id, ":"); if (id[n] == inode) found = 1 }
        END { exit !found }' /proc/locks; then
      return 0
    fi
    # Ended (a zombie until waited for): it never will.
    [[ $(ps -o stat= -p "$pid" 2>/dev/null) == [^Z]* ]] || return 1
    sleep 0.05
  done
  return 1
}

# The line the README gives to add under programs: in ~/.xscreensaver,
# exactly as it stands. XScreenSaver 6 writes each hack as "command \n\"
# on a line of its own.
readme_programs() {
  awk '/^```/ {block = !block; next} block && /^[[:space:]]+quillfathom .*\\n\\$/ {print; exit}' \
    "${QUILL_README:?}"
}

readme_command() {
  local line
  line=$(readme_programs)
  [[ -n $line ]] || fail "the README has no line for programs:"
  [[ $line =~ ^[[:space:]]+(.*[^[:space:]])[[:space:]]*\\n\\$ ]] ||
    fail "the README's saver line is not in the form \"command \\n\\\""
  README_COMMAND=${BASH_REMATCH[1]}
  [[ $README_COMMAND == "quillfathom --root" ]] ||
    fail "the README's programs: line runs \"$README_COMMAND\", not the double-dash form"
}
