#!/usr/bin/env bash
# The program's face to the desktop and to scripts: --version names the
# module, unknown options and bad scripts are refused with status 2, and
# "/c" opens the settings, which Escape closes with status 0.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture

run_saver 10 --version
expect_status 0 "--version"
grep -q "SCRNSAVE Quillfathom" "$RUN_OUT" || fail "--version does not name SCRNSAVE Quillfathom"
grep -q "QUILFATH" "$RUN_OUT" || fail "--version does not name QUILFATH"

run_saver 10 --help
expect_status 0 "--help"
[[ -s $RUN_OUT ]] || fail "--help printed nothing"

run_saver 10 --headless --no-such-option
expect_status 2 "an unknown option"
[[ $(wc -l <"$RUN_ERR") == 1 ]] || fail "not a one-line refusal"

run_saver 10 --headless --input="wait:x"
expect_status 2 "a malformed script"
[[ -s $RUN_ERR ]] || fail "a malformed script was refused without a word"
echo "options: ok"

# Without a start picture the saver would say so at once; the settings do
# not need it, so a silent run tells the modes apart.
rm "$SYSTEM_DIR/Start.bmp"
for switch in /c -C "/c extra" -c; do
  # shellcheck disable=SC2086
  run_saver 30 --headless $switch --input="wait:2 shot:$E2E_HOME/about.png key:Escape"
  expect_status 0 "settings with $switch"
  [[ ! -s $RUN_ERR ]] || fail "$switch did not open the settings"
  expect_png "$E2E_HOME/about.png"
done
for switch in /c:123 /config /s -x; do
  run_saver 30 --headless "$switch" --input="key:Escape"
  expect_status 0 "saver with $switch"
  grep -q "File not found!" "$RUN_ERR" || fail "$switch did not start the saver"
done
echo "configuration switch: ok"
