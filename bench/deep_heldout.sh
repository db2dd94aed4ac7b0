#!/usr/bin/env bash
# The deep zoom on seeds no figure or threshold was chosen on, at side 600:
# 130 cycles with F5 after each. It prints, per seed, where the deep files
# begin and how deep they go, how many times a deep file is followed by one
# that lacks the deep lines or is not half the span before (a start-over),
# how many of the sampled pixels of the first three deep files the deep
# counts get right against the full-precision loop (deep_exactness_bench),
# and how many of the deep files resume with --view (F5 at once saves the
# file byte for byte, F5 a cycle later half its span); then one summary
# line a seed. A line starting with FAULT says what did not hold; the
# status is 1 then.
#
#   bench/deep_heldout.sh [BUILD_DIR] [SEED ...]
#
# BUILD_DIR defaults to build; the seeds to 1234 4242 9001. Each seed runs
# on its own, so several instances (one seed each) may run side by side.
set -euo pipefail

build=${1:-build}
shift || true
seeds=("$@")
((${#seeds[@]})) || seeds=(1234 4242 9001)
program=$(realpath "$build/quillfathom")
exactness=$(realpath "$build/bench/deep_exactness_bench")
picture=$(realpath "$build/Start.bmp")
cycles=130
side=600

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
faults=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

span_of() { tr -d '\r' <"$1" | sed -n 's/^Span X:= //p'; }

run() {  # run HOME_DIR ARGS...: the program headless in its own homes
  local home=$1
  shift
  mkdir -p "$home/data" "$home/config" "$home/runtime"
  (cd "$scratch" && HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config \
    XDG_RUNTIME_DIR=$home/runtime "$program" --headless --screen=${side}x$side --side=$side "$@")
}

cp "$picture" "$scratch/Start.bmp"
for seed in "${seeds[@]}"; do
  home=$scratch/seed$seed
  script=""
  for ((k = 0; k < cycles; k++)); do script+="wait:$(((side - 1) / 2)) key:F5 "; done
  run "$home" --seed="$seed" --input="${script}key:Escape"
  files=$home/data/quillfathom
  first=0
  previous=""
  startovers=0
  deepFiles=()
  for ((k = 1; k <= cycles; k++)); do
    file=$(printf '%s/QFath%02d.TVR' "$files" "$k")
    if [[ ! -f $file ]]; then
      fault "seed $seed: the run ended before cycle $k's F5"
      break
    fi
    span=$(span_of "$file")
    if [[ -z $span ]]; then
      # Only the first 80-bit file after a deep one is the start-over; the
      # files after it are the zoom from the start picture again.
      if [[ -n $previous ]]; then
        fault "seed $seed: cycle $k has no deep lines after cycle $((k - 1)) had: a start-over"
        startovers=$((startovers + 1))
      fi
      previous=""
      continue
    fi
    ((first)) || first=$k
    deepFiles+=("$file")
    if [[ -n $previous ]] &&
      ! awk -v a="$previous" -v b="$span" 'BEGIN { r = b / a; exit !(r > 0.4999 && r < 0.5001) }'; then
      fault "seed $seed: cycle $k's span $span is not half of $previous"
      startovers=$((startovers + 1))
    fi
    previous=$span
    deepest=$span
  done
  if ((first == 0)); then
    fault "seed $seed: no deep file in $cycles cycles"
    continue
  fi
  echo "seed $seed: deep from cycle $first, down to span $deepest"

  deep=()
  for ((k = first; k < first + 3 && k <= cycles; k++)); do deep+=("$(printf '%s/QFath%02d.TVR' "$files" "$k")"); done
  "$exactness" --step=10 "${deep[@]}" | tee "$scratch/exact"
  share=$(sed -n 's/^all: [0-9]* sampled, \([0-9.]*\)% equal.*/\1/p' "$scratch/exact")
  awk -v s="$share" 'BEGIN { exit !(s >= 99.5) }' ||
    fault "seed $seed: the first deep files agree with full precision on $share% only"

  resumed=0
  for file in "${deepFiles[@]}"; do
    again=$scratch/again$seed
    rm -rf "$again"
    if ! run "$again" --view="$file" --input="key:F5 wait:$(((side - 1) / 2)) key:F5 key:Escape" \
      2>"$scratch/said" || [[ -s $scratch/said ]]; then
      fault "seed $seed: --view=$(basename "$file") said: $(head -c 200 "$scratch/said")"
      continue
    fi
    if ! cmp -s "$file" "$again/data/quillfathom/QFath01.TVR"; then
      fault "seed $seed: --view=$(basename "$file") and F5 at once saved another view"
      continue
    fi
    next=$(span_of "$again/data/quillfathom/QFath02.TVR" 2>/dev/null || true)
    if ! awk -v a="$(span_of "$file")" -v b="${next:-0}" \
      'BEGIN { r = b / a; exit !(r > 0.4999 && r < 0.5001) }'; then
      fault "seed $seed: --view=$(basename "$file") did not halve on (span ${next:-none})"
      continue
    fi
    resumed=$((resumed + 1))
  done
  echo "seed $seed: $cycles cycles, deep from cycle $first, deepest span $deepest," \
    "$startovers start-overs past 80 bits, first deep files $share% exact," \
    "$resumed of ${#deepFiles[@]} deep files resume and halve on"
done
((faults == 0)) || exit 1
