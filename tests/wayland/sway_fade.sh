#!/usr/bin/env bash
# The start-over's cross-fade shows through the saver's own Wayland backend:
# from a view one cycle short of the end of 80 bits (saved by a headless run
# of the same side), with --deep=0 the zoom starts over within a few seconds,
# and some screenshot then shows the blend of both pictures, far more
# colours than either has.
set -euo pipefail
source "$(dirname "$0")/sway_lib.sh"
start_sway
start_pointer

view=$SWAY_HOME/data/near_end.TVR
cp "$(headless_view --screen=1280x800 --side=600 --seed=7 --deep=0 \
  --input="wait:16400 key:F5 key:Escape")" "$view"
chmod 644 "$view"

start_saver --side=600 --deep=0 --view="$view"
most=0
for ((shot = 0; shot < $(slow 40); shot++)); do
  sleep 0.2
  read -r _ colours _ <<<"$(region_of "$(shot fade)" 340 100 600 600)"
  ((colours > most)) && most=$colours
  ((most > 1000)) && break
done
wait_saver 0
[[ -z $SAVER_STATUS ]] || fail "the saver ended by itself (status $SAVER_STATUS): $(saver_err)"
((most > 1000)) || fail "no screenshot shows a blend: $most colours at most"
echo "the start-over fades: $most colours in one screenshot"
