#!/usr/bin/env bash
# Where a second processor is free the next reference orbit of a deep zoom
# is computed on a thread of its own, on one processor a slice per step:
# from the same deep views, with F5 after every cycle start and a shot at
# the end, both runs save the very same files and screens.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
paths=$(cd "$(dirname "$0")/../../bench/deep_paths" && pwd)
e2e_setup
install_start_picture

one_cpu=$(awk '/^Cpus_allowed_list/ { split($2, a, "[,-]"); print a[1] }' /proc/self/status)
cycles=6
script=""
for ((k = 0; k < cycles; k++)); do script+="wait:99 key:F5 "; done
script+="shot:end.png key:Escape"

for view in seed1_1e-300 seed2_1e-1000; do
  for run in one every; do
    rm -f "$SYSTEM_DIR"/QFath*.TVR end.png
    command=("$QUILL_BIN" --headless --side=200 --screen=200x200 --view="$paths/$view.TVR"
      --input="$script")
    [[ $run == one ]] && command=(taskset -c "$one_cpu" "${command[@]}")
    RUN_OUT=$E2E_HOME/run.out
    RUN_ERR=$E2E_HOME/run.err
    RUN_STATUS=0
    timeout --signal=KILL 240 "${command[@]}" >"$RUN_OUT" 2>"$RUN_ERR" || RUN_STATUS=$?
    expect_status 0 "$view on $run processor(s)"
    mkdir -p "$run"
    mv "$SYSTEM_DIR"/QFath*.TVR end.png "$run/"
  done
  (($(ls one/QFath*.TVR | wc -l) == cycles)) || fail "$view: not $cycles files"
  [[ -n $(span_of one/QFath0$cycles.TVR) ]] || fail "$view: the last file is not deep"
  diff -r one every >/dev/null || fail "$view: the files or the shot differ between the runs"
  rm -rf one every
  echo "$view: the same files and screen on one processor and on all: ok"
done
