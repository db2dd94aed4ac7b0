#!/usr/bin/env bash
# --view=FILE: the saver starts from a saved view, with no start picture
# needed, and F5 at once saves that view again. A file it cannot use is
# refused with the reader's one line and status 2 before any display is
# opened: without a display the refusal still comes first.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
write_view_file "$E2E_HOME/saved.TVR"

run_saver 30 --headless --side=400 --screen=800x600 --view="$E2E_HOME/saved.TVR" \
  --input="key:F5 wait:300 key:F5 key:A"
expect_status 0 "a run from a saved view without a start picture"
cmp -s "$E2E_HOME/saved.TVR" <(head -c "$(stat -c %s "$E2E_HOME/saved.TVR")" "$SYSTEM_DIR/QFath01.TVR") ||
  fail "the first F5 did not save the view given"
[[ $(sed -n 5p "$SYSTEM_DIR/QFath02.TVR") != "$(sed -n 5p "$E2E_HOME/saved.TVR")" ]] ||
  fail "the zoom did not go on from the view"
echo "a saved view as the start, saved again by F5: ok"

sed 's/^High X:= .*/High X:= -1.2\r/' "$E2E_HOME/saved.TVR" >"$E2E_HOME/reversed.TVR"
printf 'Tessavire File 1.0\r\n' >"$E2E_HOME/short.TVR"
# Cases: name | file | how the line goes on after the file's name
cases=(
  "a missing file|$E2E_HOME/none.TVR|cannot be opened"
  "Low X above High X|$E2E_HOME/reversed.TVR|line 6"
  "a file that stops early|$E2E_HOME/short.TVR|line"
  "a folder|$E2E_HOME|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name file expected <<<"$entry"
  for display in headless none; do
    if [[ $display == headless ]]; then
      run_saver 10 --headless --view="$file"
    else
      RUN_STATUS=0
      env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout --signal=KILL 10 \
        "$QUILL_BIN" --view="$file" >"$RUN_OUT" 2>"$RUN_ERR" || RUN_STATUS=$?
    fi
    expect_status 2 "$name ($display)"
    [[ $(wc -l <"$RUN_ERR") == 1 ]] || fail "$name ($display): not one line on stderr"
    grep -qF "quillfathom: $file: $expected" "$RUN_ERR" || fail "$name ($display): not the reader's line"
  done
  echo "$name: refused with one line and status 2, before the display: ok"
done
[[ -z $(find "$E2E_HOME" -name 'QFath03.TVR') ]] || fail "a refused run saved a view"
