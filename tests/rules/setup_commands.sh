#!/usr/bin/env bash
# The README's two set-up commands against what they stand for: CI runs the
# test command word for word, both install through the one package list,
# and the run command's list holds nothing that only the tests need (no
# Wine, no mingw-w64, no sway, no Xvfb).
#
#   setup_commands.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: setup_commands.sh SOURCE_DIR}
fail() { echo "FAIL: $*" >&2; exit 1; }

commands=$(awk '/^```/ {block = !block; next} block && /^tools\/install-packages\.sh / {print}' \
  "$source/README.md")
run=$(grep '^tools/install-packages\.sh run ' <<<"$commands") || fail "the README has no run command"
test=$(grep '^tools/install-packages\.sh test ' <<<"$commands") || fail "the README has no test command"
[[ $run == *'&& tools/run-saver.sh build' ]] || fail "the run command does not end in running the saver: $run"
[[ $test == *'&& ctest --test-dir build'* ]] || fail "the test command runs no tests: $test"
grep -qxF -- "$test" "$source/.ci/run" || fail "CI does not run the README's test command: $test"
! grep -q 'apt-get install' "$source/.ci/run" || fail "CI installs packages of its own, not the lists'"

run_packages=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$source/tools/packages/run.txt")
for tool in wine mingw sway xvfb xscreensaver lintian; do
  ! grep -qi "$tool" <<<"$run_packages" || fail "the run command's list installs $tool"
done
echo "set-up commands: ok"
