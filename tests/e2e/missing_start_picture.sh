#!/usr/bin/env bash
# No Start.bmp anywhere: the one message, status 0, no window and no zoom.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup

run_saver 30 --headless --input="wait:5 shot:$E2E_HOME/shot.png"
expect_status 0 "without Start.bmp"
expected=$'File not found!: Start.bmp was not found in window\xc2\xb4s system-directory'
[[ $(cat "$RUN_ERR") == "$expected" ]] || fail "stderr is not the one message"
[[ ! -e $E2E_HOME/shot.png ]] || fail "the saver ran without its start picture"
echo "missing start picture: ok"

# A directory of that name does not count; the installed copy does.
mkdir -p "Start.bmp"
run_saver 30 --headless --input="key:A"
expect_status 0 "with a directory named Start.bmp"
[[ $(cat "$RUN_ERR") == "$expected" ]] || fail "a directory was taken for the picture"
mkdir -p "$XDG_DATA_DIRS/quillfathom"
cp "$QUILL_START_BMP" "$XDG_DATA_DIRS/quillfathom/Start.bmp"
run_saver 30 --headless --input="shot:$E2E_HOME/installed.png key:A"
expect_status 0 "with the installed picture"
expect_png "$E2E_HOME/installed.png"
[[ ! -s $RUN_ERR ]] || fail "the installed picture was not found"
echo "directory skipped, installed picture found: ok"

# A file the loader refuses is taken all the same, and the first image is
# the plain field: no spot to zoom into, so the saver ends the run.
rmdir "Start.bmp"
printf 'BMnot a picture' >"Start.bmp"
# The picture's rectangle shows the field too (a context without a picture
# copies nothing), so every seed ends the same way.
run_saver 30 --headless --seed=2 --input="shot:$E2E_HOME/refused.png key:A"
expect_status 0 "with a refused picture"
[[ $(cat "$RUN_ERR") == $'Quillfathom: Couldn\xc2\xb4t find an interesting spot' ]] ||
  fail "a refused picture did not end in the spot finder"
echo "refused picture: a plain first image: ok"
