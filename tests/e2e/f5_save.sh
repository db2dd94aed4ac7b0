#!/usr/bin/env bash
# F5 is no end trigger: the saver goes on zooming. It writes QFath01.TVR
# into the system directory, then QFath02.TVR on the next press.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture
set_side 1000

# Side 1000: the 499th step ends the first cycle, so F5 lands right after
# the second has begun.
run_saver 120 --headless --seed=7 --screen=1280x1024 \
  --input="wait:499 key:F5 wait:20 shot:$E2E_HOME/after-f5.png key:F5 wait:2 shot:$E2E_HOME/after-second.png key:A"
expect_status 0 "F5 then a key"
expect_png "$E2E_HOME/after-f5.png"
expect_png "$E2E_HOME/after-second.png"
echo "F5 keeps the saver running: ok"

file=$SYSTEM_DIR/QFath01.TVR
[[ -s $file ]] || fail "F5 wrote no $file"
[[ $(head -n 1 "$file") == $'Tessavire File 1.0\r' ]] || fail "$file does not start as a parameter file"
[[ -s $SYSTEM_DIR/QFath02.TVR ]] || fail "the second F5 wrote no QFath02.TVR"
echo "F5 writes QFath01.TVR and QFath02.TVR: ok"
