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
span_of() { sed -n 's/^Span X:= \([^\r]*\)\r$/\1/p' "$1"; }
for run in "2 160" "3 240"; do
  read -r seed side <<<"$run"
  rm -f "$SYSTEM_DIR"/QFath*.TVR
  script=""
  for ((k = 0; k < cycles; k++)); do script+="wait:$((side / 2 - 1)) key:F5 "; done
  run_saver 280 --headless --seed="$seed" --side="$side" --screen="${side}x${side}" \
    --input="${script}key:Escape"
  expect_status 0 "seed $seed at side $side: $cycles cycles"
  deep=0
  previous=""
  for ((k = 1; k <= cycles; k++)); do
    file=$(printf '%s/QFath%02d.TVR' "$SYSTEM_DIR" "$k")
    [[ -s $file ]] || fail "seed $seed at side $side: no file of cycle $k"
    span=$(span_of "$file")
    if [[ -z $span ]]; then
      ((deep == 0)) || fail "seed $seed at side $side: cycle $k started over after $deep deep cycles"
      continue
    fi
    ((++deep))
    if [[ -n $previous ]]; then
      awk -v a="$previous" -v b="$span" 'BEGIN { exit !(b / a > 0.4999999 && b / a < 0.5000001) }' ||
        fail "seed $seed at side $side, cycle $k: span $span is not half of $previous"
    fi
    previous=$span
  done
  exponent=${previous#*e-}
  ((exponent > 100)) || fail "seed $seed at side $side ended at span $previous, not past 1e-100"
  echo "seed $seed at side $side: $deep deep cycles down to $previous: ok"
done
