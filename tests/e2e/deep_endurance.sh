#!/usr/bin/env bash
# A deep zoom keeps finding detail: 400 cycles with F5 after each, on two
# seeds and sides, go on past 1e-100 with no start-over. From the first file
# with the deep lines on, every file has them and its span is half the one
# before.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture

cycles=400
for run in "2 160" "3 240"; do
  read -r seed side <<<"$run"
  rm -f "$SYSTEM_DIR"/QFath*.TVR
  script=""
  for ((k = 0; k < cycles; k++)); do script+="wait:$((side / 2 - 1)) key:F5 "; done
  run_saver 280 --headless --seed="$seed" --side="$side" --screen="${side}x${side}" \
    --input="${script}key:Escape"
  expect_status 0 "seed $seed at side $side: $cycles cycles"
  walk_deep_spans "$cycles"
  exponent=${LAST_SPAN#*e-}
  ((exponent > 100)) || fail "seed $seed at side $side ended at span $LAST_SPAN, not past 1e-100"
  echo "seed $seed at side $side: $DEEP_CYCLES deep cycles down to $LAST_SPAN: ok"
done
