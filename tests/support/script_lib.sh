# Shared by every test script that sources e2e_lib.sh or xvfb_lib.sh: one
# way to fail, and clean-up steps run whatever way the script ends.
#
#   at_exit COMMAND   COMMAND runs when the script exits, the newest first
#   kill_own SIG PID  sends SIG to PID only while it is a running child of
#                     this shell (an ended one's number may be another's now)
#   fail MESSAGE      prints MESSAGE, the last run's output (RUN_OUT,
#                     RUN_ERR) and the logs in XVFB_SCRATCH, exits 1

[[ -n ${SCRIPT_LIB_LOADED:-} ]] && return 0
SCRIPT_LIB_LOADED=1
EXIT_STEPS=()

run_exit_steps() {
  local i
  for ((i = ${#EXIT_STEPS[@]} - 1; i >= 0; i--)); do
    eval "${EXIT_STEPS[i]}" || true
  done
}

at_exit() {
  EXIT_STEPS+=("$1")
  trap run_exit_steps EXIT
}

kill_own() {
  local signal=$1 pid=$2 parent state
  [[ -n $pid ]] || return 0
  read -r parent state < <(ps -o ppid=,stat= -p "$pid" 2>/dev/null) || return 0
  [[ $parent == "$$" && $state != Z* ]] || return 0
  kill -s "$signal" "$pid" 2>/dev/null || true
}

fail() {
  echo "FAIL: $*" >&2
  if [[ -n ${RUN_OUT:-} && -s $RUN_OUT ]]; then
    echo "--- stdout" >&2
    cat "$RUN_OUT" >&2
  fi
  if [[ -n ${RUN_ERR:-} && -s $RUN_ERR ]]; then
    echo "--- stderr" >&2
    cat "$RUN_ERR" >&2
  fi
  local log
  if [[ -n ${XVFB_SCRATCH:-} ]]; then
    for log in "$XVFB_SCRATCH"/*.log; do
      [[ -s $log ]] || continue
      echo "--- ${log##*/}" >&2
      cat "$log" >&2
    done
  fi
  exit 1
}
