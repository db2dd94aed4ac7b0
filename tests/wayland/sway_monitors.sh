#!/usr/bin/env bash
# Every output of headless sway is a monitor with a zoom of its own: the
# two outputs' canvases show different pictures, each changing over time;
# F5 saves the view of the monitor the pointer is on and shows its line
# there, with the pointer parked on either output before the start, and a
# real move over either ends the run.
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
start_sway
start_pointer

# The 600-pixel canvases: in the middle of HEADLESS-1 (1280x800 at 0,0) and
# of HEADLESS-2 (1024x768 at 1280,0), a margin of 10 inside.
canvas_1=(350 110 580 580)
canvas_2=(1502 94 580 580)
sum_of() { "${SHOT_PROBE:?}" --sum "$@"; }

start_saver --side=600
wait_saver "$(slow 2)"
[[ -z $SAVER_STATUS ]] || fail "the saver ended by itself (status $SAVER_STATUS): $(saver_err)"
first=$(shot first)
for canvas in canvas_1 canvas_2; do
  declare -n area=$canvas
  read -r _ colours _ <<<"$(region_of "$first" "${area[@]}")"
  ((colours > 20)) || fail "$canvas shows $colours colours, not a zoom"
done
# Both start from the start picture, then part ways: polled, for a loaded
# machine may run the zoom late.
for ((n = 0; n < $(slow 50); n++)); do
  later=$(shot later)
  [[ $(sum_of "$later" "${canvas_1[@]}") != "$(sum_of "$later" "${canvas_2[@]}")" ]] &&
    [[ $(sum_of "$later" "${canvas_1[@]}") != "$(sum_of "$first" "${canvas_1[@]}")" ]] &&
    [[ $(sum_of "$later" "${canvas_2[@]}") != "$(sum_of "$first" "${canvas_2[@]}")" ]] && break
  sleep 0.2
done
[[ $(sum_of "$later" "${canvas_1[@]}") != "$(sum_of "$later" "${canvas_2[@]}")" ]] ||
  fail "both outputs show the same picture"
for canvas in canvas_1 canvas_2; do
  declare -n area=$canvas
  [[ $(sum_of "$later" "${area[@]}") != "$(sum_of "$first" "${area[@]}")" ]] ||
    fail "$canvas shows the same picture throughout"
done
kill -TERM "$SAVER_PID"
wait_saver "$(slow 3)"

# The line under the canvas: rows 701 ... 799 of HEADLESS-1, 685 ... 767 of
# HEADLESS-2.
line_1=(0 701 1280 99)
line_2=(1280 685 1024 83)
views=$SWAY_HOME/data/quillfathom
for parked in "100 700 1" "1800 300 2"; do
  read -r x y on <<<"$parked"
  off=$((3 - on))
  rm -f "$views"/QFath*.TVR
  pointer abs "$x" "$y" 2304 800
  start_saver --side=600
  wait_saver "$(slow 2)"
  [[ -z $SAVER_STATUS ]] || fail "parked on output $on the saver ended by itself (status $SAVER_STATUS)"
  as_user wtype -k F5
  for ((n = 0; n < $(slow 50); n++)); do
    [[ -f $views/QFath01.TVR ]] && break
    sleep 0.1
  done
  [[ -f $views/QFath01.TVR ]] || fail "parked on output $on, F5 saved no view"
  declare -n here=line_$on there=line_$off
  for ((n = 0; n < $(slow 30); n++)); do
    picture=$(shot "line_$on")
    read -r _ _ _ black _ total <<<"$(region_of "$picture" "${here[@]}")"
    ((black < total)) && break
    sleep 0.1
  done
  ((black < total)) || fail "parked on output $on, F5's line is not on it"
  read -r _ _ _ black _ total <<<"$(region_of "$picture" "${there[@]}")"
  ((black == total)) || fail "parked on output $on, F5's line shows on output $off"
  wait_saver 0
  [[ -z $SAVER_STATUS ]] || fail "parked on output $on, F5 ended the saver (status $SAVER_STATUS)"
  pointer move 20 0
  wait_saver "$(slow 2)"
  [[ $SAVER_STATUS == 0 ]] ||
    fail "parked on output $on, a 20-pixel move: status '${SAVER_STATUS:-still running}', not 0"
done

# Each surface is presented when its part of the screen changed, at most
# once a refresh: with the zoom on the primary alone the second output's
# surface is sent at the start and never again, and with both each is sent
# no more than 60 times a second. The protocol log tells the surfaces
# apart: the layer surfaces are made in the outputs' order. The count
# starts at the primary's 30th present, the start long over.
commits_per_surface() {
  local log=$SWAY_HOME/out/saver.err from surfaces
  surfaces=$(grep -oE 'get_layer_surface\(new id [^,]*, wl_surface@[0-9]+' "$log" | grep -oE '[0-9]+$')
  from=$(awk -v id="wl_surface@$(head -n 1 <<<"$surfaces").commit(" '
    match($0, /^\[ *[0-9.]+\]/) { t = substr($0, RSTART + 1, RLENGTH - 2) + 0 }
    index($0, id) && ++n == 30 { print t; exit }' "$log")
  [[ -n $from ]] || fail "$1: the primary was presented fewer than 30 times"
  for surface in $surfaces; do
    awk -v id="wl_surface@$surface.commit(" -v from="$from" '
      match($0, /^\[ *[0-9.]+\]/) { t = substr($0, RSTART + 1, RLENGTH - 2) + 0 }
      index($0, id) && t >= from { n++; if (!a) a = t; b = t }
      END { printf "%d %.3f\n", n, (b - a) / 1000 }' "$log"
  done
}
for every in 0 1; do
  pointer abs 100 700 2304 800
  SAVER_ENV=(WAYLAND_DEBUG=client)
  start_saver --side=600 --every-monitor=$every
  wait_saver "$(slow 4)"
  [[ -z $SAVER_STATUS ]] || fail "--every-monitor=$every: the saver ended by itself (status $SAVER_STATUS)"
  kill -TERM "$SAVER_PID"
  wait_saver "$(slow 3)"
  SAVER_ENV=()
  mapfile -t counts < <(commits_per_surface "--every-monitor=$every")
  ((${#counts[@]} == 2)) || fail "--every-monitor=$every: ${#counts[@]} layer surfaces, not 2"
  echo "--every-monitor=$every: commits per surface from the primary's 30th (count, seconds): ${counts[*]}"
  for k in 0 1; do
    read -r n seconds <<<"${counts[$k]}"
    if ((every == 0 && k == 1)); then
      ((n == 0)) || fail "with the zoom on the primary alone the second output was sent $n times"
    else
      ((n > 10)) || fail "--every-monitor=$every: surface $k was sent only $n times"
      awk -v n="$n" -v s="$seconds" 'BEGIN { exit !((n - 1) <= s * 61) }' ||
        fail "--every-monitor=$every: surface $k was sent $n times in $seconds s, more than once a refresh"
    fi
  done
done
