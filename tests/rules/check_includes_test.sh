#!/usr/bin/env bash
# The include check itself: today's tree keeps to the rules, and each
# wrong-way include below, planted in a scratch copy of the program's
# folders, is found and named.
#
#   check_includes_test.sh SOURCE_DIR
set -euo pipefail
source=${1:?usage: check_includes_test.sh SOURCE_DIR}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for folder in core zoom export config resources shell platform tools bench; do
  cp -r "$source/$folder" "$scratch/"
done

"$here/check_includes.sh" "$scratch" "$here/include_rules.txt" >/dev/null ||
  fail "the copy of today's tree breaks the rules"

# File, then the include planted at its end: export reaching up into the
# shell, the services into the dialogs a floor above, the device into the
# platform's top floor, the top floor into a backend, a benchmark into a
# test's files.
planted=(
  'export/param_file.cpp|#include "shell/saver_window.h"'
  'platform/services/profile.cpp|#include "platform/dialogs/dialog.h"'
  'platform/device/pixels.cpp|#include "platform/startup.h"'
  'platform/startup.cpp|#include "platform/sdl/sdl_display.h"'
  'bench/zoom_bench.cpp|#include "tests/support/temp_folder.h"'
)
for row in "${planted[@]}"; do
  file=${row%%|*}
  include=${row#*|}
  [[ -f $scratch/$file ]] || fail "$file is gone: plant the include elsewhere"
  cp "$scratch/$file" "$scratch/kept"
  echo "$include" >>"$scratch/$file"
  status=0
  report=$("$here/check_includes.sh" "$scratch" "$here/include_rules.txt") || status=$?
  ((status == 1)) || fail "$include in $file: status $status, not 1"
  grep -q "^$file:[0-9]*: includes ${include#\#include }" <<<"$report" ||
    fail "$include in $file: not named in the report: $report"
  mv "$scratch/kept" "$scratch/$file"
done
echo "include check: today's tree passes, ${#planted[@]} planted includes fail"
