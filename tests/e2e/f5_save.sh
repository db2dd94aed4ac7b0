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

# What stands at the free name, or in place of the folder, decides how F5
# ends: anything but an ordinary file is refused with run-time error 5 (a
# FIFO must not freeze the saver, a link must not be written through), a
# folder that cannot be reached is error 3. Nothing is left behind.
# Cases: name | how to prepare | status | what must still hold afterwards.
f5_cases=(
  "FIFO at the name|mkfifo \$SYSTEM_DIR/QFath01.TVR|5|[[ -p \$SYSTEM_DIR/QFath01.TVR ]]"
  "dangling link at the name|ln -s \$E2E_HOME/outside.TVR \$SYSTEM_DIR/QFath01.TVR|5|[[ -L \$SYSTEM_DIR/QFath01.TVR && ! -e \$E2E_HOME/outside.TVR ]]"
  "link to a folder at the name|mkdir \$E2E_HOME/elsewhere; ln -s \$E2E_HOME/elsewhere \$SYSTEM_DIR/QFath01.TVR|5|[[ -z \$(ls -A \$E2E_HOME/elsewhere) ]]"
  "the system folder is a file|rm -r \$SYSTEM_DIR; touch \$SYSTEM_DIR|3|[[ -f \$SYSTEM_DIR && ! -s \$SYSTEM_DIR ]]"
)
if [[ $(id -u) != 0 ]]; then  # root writes into any folder
  f5_cases+=("a read-only system folder|chmod 555 \$SYSTEM_DIR|5|[[ -z \$(ls \$SYSTEM_DIR | grep -v Start.bmp) ]]")
fi
# quillfathom/ to be made on a read-only file system: denied, not missing.
# Only root can mount one here.
read_only=$QUILL_SCRATCH/read-only
if [[ $(id -u) == 0 ]] && mkdir -p "$read_only" && mount -t tmpfs -o ro tmpfs "$read_only" 2>/dev/null; then
  at_exit "umount '$read_only' 2>/dev/null; rmdir '$read_only' 2>/dev/null"
  f5_cases+=("the system folder on a read-only file system|export XDG_DATA_HOME=$read_only/data|5|[[ -z \$(ls -A $read_only) ]]")
else
  echo "no read-only file system to try (needs root and mount): that case is left out"
fi
for entry in "${f5_cases[@]}"; do
  IFS='|' read -r name prepare status after <<<"$entry"
  e2e_setup
  install_start_picture
  cp "$QUILL_START_BMP" "$E2E_HOME/cwd/Start.bmp"
  set_side 400
  eval "$prepare"
  run_saver 20 --headless --seed=3 --screen=800x600 --input="wait:10 key:F5 wait:10 key:A"
  expect_status "$status" "$name"
  [[ $(cat "$RUN_ERR") == "Error: Runtime error $status at 0004:0000." ]] ||
    fail "$name: not the one-line run-time error report"
  eval "$after" || fail "$name: not as it was left"
  [[ -z $(find "$E2E_HOME" -name 'QFath0[2-9].TVR') ]] || fail "$name: a later file was written"
  chmod -R u+w "$E2E_HOME" 2>/dev/null || true
  echo "$name: run-time error $status, nothing written: ok"
done
