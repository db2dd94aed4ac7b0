# Shared by every test script that sources e2e_lib.sh or xvfb_lib.sh: one
# way to fail, and clean-up steps run whatever way the script ends.
#
#   at_exit COMMAND   COMMAND runs when the script exits, the newest first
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
