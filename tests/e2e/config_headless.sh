#!/usr/bin/env bash
# Configuration mode headless, driven by clicks on control ids and by keys:
# what the Size dialog leaves in QuilFath.ini for each way through it, how
# the About box closes, and a second copy beside one in configuration mode.
#
# Every run ends by a key that closes the About box, followed by a shot: a
# dialog left open would take that shot, while a closed About box ends the
# program before it.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"

INI_DIR=
INI=

fresh_home() {
  e2e_setup
  INI_DIR=$XDG_CONFIG_HOME/quillfathom
  INI=$INI_DIR/QuilFath.ini
}

# A rewrite goes through a new file renamed over the old one, so one write
# shows as a new inode even where the bytes come out the same.
inode_of() {
  if [[ -e $1 ]]; then stat -c %i "$1"; else echo none; fi
}

# Cases: name | screen | file before (printf %b text, or - for none) |
# script | file after (- for none, = for untouched: same bytes, no write).
# The script runs in the About box; click:101 opens the Size dialog. On the
# default 1024 x 768 screen "&1000" and "&800" are disabled.
opt='[Options]\r\nSide='
cases=(
  "no file: OK stores 600|1024x768|-|click:101 click:1|${opt}600\r\n"
  "no file, 600 high: 600 is enabled|800x600|-|click:101 click:1|${opt}600\r\n"
  "no file, 599 high: nothing checked, nothing written|800x599|-|click:101 click:600 click:1|-"
  "1024 high: 1000 chosen|1280x1024|-|click:101 click:1000 click:1|${opt}1000\r\n"
  "1024 high: 800 chosen|1280x1024|-|click:101 click:800 click:1|${opt}800\r\n"
  "768 high: clicks on 1000 and 800 do nothing|1024x768|-|click:101 click:1000 click:800 click:1|${opt}600\r\n"
  "stored 0: OK writes 0 again|1024x768|${opt}0\r\n|click:101 click:1|${opt}0\r\n"
  "stored 400: full screen chosen|1024x768|${opt}400\r\n|click:101 click:100 click:1|${opt}0\r\n"
  "stored 1000 on 1024 high: checked, written again|1280x1024|${opt}1000\r\n|click:101 click:1|${opt}1000\r\n"
  "stored 1000 on 768 high: nothing checked|1024x768|${opt}1000\r\n|click:101 click:1|="
  "stored 500: nothing checked|1024x768|${opt}500\r\n|click:101 click:1|="
  "stored -600: nothing checked|1024x768|${opt}-600\r\n|click:101 click:1|="
  "stored text reads as 600|1024x768|${opt}abc\r\n|click:101 click:1|${opt}600\r\n"
  "LF lines are read, CR LF written|1024x768|[Options]\nSide=400\n|click:101 click:1|${opt}400\r\n"
  "key and section match without case|1280x1024|[options]\r\nside=1000\r\n|click:101 click:1|[options]\r\nSide=1000\r\n"
  "Cancel after a choice|1024x768|${opt}400\r\n|click:101 click:100 click:2|="
  "Esc after a choice|1024x768|${opt}400\r\n|click:101 click:600 key:Escape|="
  "Alt+C after a choice|1024x768|${opt}400\r\n|click:101 click:100 alt:C|="
  "Cancel by Tab and Space|1024x768|${opt}400\r\n|click:101 key:F key:Tab key:Tab key:Tab key:Tab key:Space|="
  "a cancelled choice is not shown again|1024x768|${opt}400\r\n|click:101 click:100 click:2 click:101 click:1|${opt}400\r\n"
  "Size twice in one run, each OK writes|1024x768|${opt}600\r\n|click:101 click:400 click:1 click:101 click:100 click:1|${opt}0\r\n"
  "other sections, keys and comments kept|1024x768|; note\r\n[Other]\r\nKey=1\r\n[Options]\r\nSide=400\r\nExtra=x\r\n|click:101 click:600 click:1|; note\r\n[Other]\r\nKey=1\r\n[Options]\r\nSide=600\r\nExtra=x\r\n"
  "F picks full screen, Enter is OK|1024x768|${opt}600\r\n|click:101 key:F key:Enter|${opt}0\r\n"
  "Alt+F and Alt+O|1024x768|${opt}600\r\n|click:101 alt:F alt:O|${opt}0\r\n"
  "4 picks 400|1024x768|${opt}0\r\n|click:101 key:4 key:Enter|${opt}400\r\n"
  "8 names a disabled button|1024x768|${opt}0\r\n|click:101 key:8 key:Enter|${opt}0\r\n"
  "1 picks 1000 on 1024 high|1280x1024|${opt}0\r\n|click:101 key:1 key:Enter|${opt}1000\r\n"
  "Tab skips disabled buttons, Space checks|1024x768|${opt}0\r\n|click:101 key:Tab key:Space key:Enter|${opt}600\r\n"
  "Tab twice, Space|1024x768|${opt}0\r\n|click:101 key:Tab key:Tab key:Space key:Enter|${opt}400\r\n"
  "Down moves and checks, skipping disabled ones|1024x768|${opt}0\r\n|click:101 key:Down key:Enter|${opt}600\r\n"
  "Up wraps round the group|1024x768|${opt}0\r\n|click:101 key:Up key:Enter|${opt}400\r\n"
  "Down on 1024 high|1280x1024|${opt}0\r\n|click:101 key:Down key:Enter|${opt}1000\r\n"
  "S in the About box opens Size|1024x768|${opt}0\r\n|key:S key:4 key:Enter|${opt}400\r\n"
  "Alt+S in the About box opens Size|1024x768|${opt}0\r\n|alt:S key:6 alt:O|${opt}600\r\n"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name screen before script after <<<"$entry"
  fresh_home
  if [[ $before != - ]]; then
    mkdir -p "$INI_DIR"
    printf '%b' "$before" >"$INI"
  fi
  old_inode=$(inode_of "$INI")
  [[ -e $INI ]] && cp "$INI" "$E2E_HOME/before.ini"
  run_saver 20 --headless --screen="$screen" /c \
    --input="$script key:Escape shot:$E2E_HOME/left_open.png"
  expect_status 0 "$name"
  [[ ! -e $E2E_HOME/left_open.png ]] || fail "$name: a dialog was still open at the end"
  [[ ! -s $RUN_ERR ]] || fail "$name: unexpected output on stderr"
  case $after in
    -)
      [[ ! -e $INI ]] || fail "$name: a file was written: $(od -c "$INI")"
      ;;
    =)
      cmp -s "$E2E_HOME/before.ini" "$INI" || fail "$name: the file changed: $(od -c "$INI")"
      [[ $(inode_of "$INI") == "$old_inode" ]] || fail "$name: the file was written again"
      ;;
    *)
      [[ -e $INI ]] || fail "$name: no file"
      printf '%b' "$after" >"$E2E_HOME/expected.ini"
      cmp -s "$E2E_HOME/expected.ini" "$INI" ||
        fail "$name: the file holds $(od -An -c "$INI"), not $(od -An -c "$E2E_HOME/expected.ini")"
      # Where the bytes stay the same only the inode tells a write. (Not
      # always: after two writes the first old inode may come back.)
      if cmp -s "$E2E_HOME/expected.ini" "$E2E_HOME/before.ini" 2>/dev/null; then
        [[ $(inode_of "$INI") != "$old_inode" ]] || fail "$name: the file was not written"
      fi
      ;;
  esac
done
echo "the Size dialog writes what was chosen, and only on OK: ok (${#cases[@]} cases)"

# A file without the section: what was there stays, the section is added.
fresh_home
mkdir -p "$INI_DIR"
printf '; note\r\n[Other]\r\nKey=1\r\n' >"$INI"
run_saver 20 --headless /c --input="click:101 click:1 key:Escape"
expect_status 0 "a file without the section"
content=$(od -An -c "$INI" | tr -d ' \n')
[[ $content == ';note\r\n[Other]\r\nKey=1\r\n'* ]] || fail "the old lines were lost: $content"
[[ $content == *'[Options]\r\nSide=600\r\n' ]] || fail "no section added: $content"
echo "a file without the section keeps its lines: ok"

# A run's own settings are not the stored ones: the Size dialog opened with
# --side, --deep, --every-monitor and --smooth given shows and keeps what the
# file holds.
fresh_home
mkdir -p "$INI_DIR"
printf '[Options]\r\nSide=600\r\n' >"$INI"
run_saver 20 --headless --side=400 --deep=0 --every-monitor=0 --smooth=1 /c \
  --input="click:101 click:1 key:Escape"
expect_status 0 "the Size dialog of a run with its own settings"
[[ $(cat "$INI") == $'[Options]\r\nSide=600\r' ]] ||
  fail "a run's own settings reached the file: $(od -An -c "$INI")"
echo "the Size dialog keeps the stored side whatever the run was given: ok"

# A save that cannot be made says so and why, in a box over the dialog,
# which closes all the same; what was there stays. (Run as root, a folder
# without write permission is still written, so those cases need another.)
save_failures=(
  "the folder is a file|printf 'keep' >\"\$INI_DIR\"|Not a directory|[[ \$(cat \"\$INI_DIR\") == keep ]]"
  "the path is too long|export XDG_CONFIG_HOME=\$E2E_HOME/\$(printf 'x%.0s' {1..300})|File name too long|[[ ! -e \$INI ]]"
)
if [[ $(id -u) != 0 ]]; then
  save_failures+=("a read-only folder|mkdir -p \"\$INI_DIR\"; printf '[Options]\\r\\nSide=400\\r\\n' >\"\$INI\"; chmod 555 \"\$INI_DIR\"|Permission denied|[[ \$(cat \"\$INI\") == \$'[Options]\\r\\nSide=400\\r' ]]")
fi
for entry in "${save_failures[@]}"; do
  IFS='|' read -r name prepare reason after <<<"$entry"
  fresh_home
  eval "$prepare"
  INI=$XDG_CONFIG_HOME/quillfathom/QuilFath.ini
  run_saver 20 --headless /c --input="click:101 click:100 click:1 shot:$E2E_HOME/about.png key:Escape"
  expect_status 0 "$name"
  expect_png "$E2E_HOME/about.png"  # the Size dialog closed, the About box stayed
  [[ $(cat "$RUN_ERR") == "Quillfathom: The settings could not be saved: $reason" ]] ||
    fail "$name: not the message of a failed save"
  eval "$after" || fail "$name: what was there did not stay"
  [[ -z $(find "$E2E_HOME" -name '.QuilFath.ini.*') ]] || fail "$name: a temporary file was left"
  chmod -R u+w "$E2E_HOME"
  echo "$name: the failed save is reported: ok"
done

# A link at the INI path stays a link and its target takes the value; a
# byte-order mark before the section is read past, not doubled by the save;
# temporary files a killed save left behind go with the next save.
fresh_home
mkdir -p "$INI_DIR" "$E2E_HOME/dotfiles"
printf '\xEF\xBB\xBF[Options]\r\nSide=400\r\n' >"$E2E_HOME/dotfiles/QuilFath.ini"
ln -s "$E2E_HOME/dotfiles/QuilFath.ini" "$INI"
printf 'half' >"$E2E_HOME/dotfiles/.QuilFath.ini.Ab12Cd"
run_saver 20 --headless /c --input="click:101 click:600 click:1 key:Escape"
expect_status 0 "a link with a byte-order mark"
[[ -L $INI ]] || fail "the link was replaced"
printf '\xEF\xBB\xBF[Options]\r\nSide=600\r\n' >"$E2E_HOME/expected.ini"
cmp -s "$E2E_HOME/expected.ini" "$E2E_HOME/dotfiles/QuilFath.ini" ||
  fail "the link's target holds $(od -An -c "$E2E_HOME/dotfiles/QuilFath.ini")"
[[ ! -e $E2E_HOME/dotfiles/.QuilFath.ini.Ab12Cd ]] || fail "the stale temporary file is still there"
echo "a link's target is written, a byte-order mark read past, stale files removed: ok"

# The picture of the Size dialog: a click on a disabled button changes
# nothing on the screen, one on an enabled button does.
fresh_home
run_saver 20 --headless /c --input="click:101 shot:$E2E_HOME/a.png click:800 shot:$E2E_HOME/b.png click:400 shot:$E2E_HOME/c.png key:Escape key:Escape"
expect_status 0 "the Size dialog's shots"
expect_png "$E2E_HOME/a.png"
expect_png "$E2E_HOME/c.png"
cmp -s "$E2E_HOME/a.png" "$E2E_HOME/b.png" || fail "a click on the disabled 800 changed the screen"
cmp -s "$E2E_HOME/a.png" "$E2E_HOME/c.png" && fail "a click on 400 did not change the screen"
[[ ! -e $INI ]] || fail "Esc in the Size dialog wrote the file"
echo "disabled buttons do not react: ok"

# The About box closes on each of these and the program ends with status 0;
# Esc in the Size dialog closes that dialog only.
# @ stands for the run's own folder.
for closer in "key:Escape" "key:Enter" "click:1" "key:O" "alt:O" "alt:F4" \
  "click:101 key:Escape shot:@/about_again.png key:Escape"; do
  fresh_home
  run_saver 20 --headless /c \
    --input="shot:$E2E_HOME/open.png ${closer//@/$E2E_HOME} shot:$E2E_HOME/after.png"
  expect_status 0 "closed by $closer"
  expect_png "$E2E_HOME/open.png"
  [[ ! -e $E2E_HOME/after.png ]] || fail "$closer did not close the About box"
  [[ ! -s $RUN_OUT && ! -s $RUN_ERR ]] || fail "closed by $closer: unexpected output"
  [[ ! -e $INI ]] || fail "closed by $closer: a file was written"
done
expect_png "$E2E_HOME/about_again.png"  # the last run's: Esc left the About box open
echo "the About box closes on Esc, Enter, OK, O, Alt+O and Alt+F4: ok"

# A second copy while one runs in configuration mode ends at once, in
# either mode, before its script's first shot, and leaves the first one
# running.
fresh_home
"$QUILL_BIN" --headless /c --input="shot:$E2E_HOME/first.png wait:100000000" \
  >"$E2E_HOME/first.out" 2>"$E2E_HOME/first.err" &
first=$!
at_exit 'kill_own KILL "$first"'
# Its first shot comes after the lock is taken and the About box is up.
for ((i = 0; i < 200; i++)); do
  [[ -s $E2E_HOME/first.png ]] && break
  sleep 0.05
done
expect_png "$E2E_HOME/first.png"
for mode in "/c" "-C" ""; do
  rm -f "$E2E_HOME/second.png"
  run_saver 10 --headless $mode --input="shot:$E2E_HOME/second.png key:Escape"
  expect_status 0 "second copy ${mode:-without argument}"
  [[ ! -s $RUN_OUT && ! -s $RUN_ERR ]] || fail "the second copy said something"
  [[ ! -e $E2E_HOME/second.png ]] || fail "the second copy ${mode:-without argument} ran"
done
state=$(ps -o stat= -p "$first" || true)
[[ -n $state && $state != Z* ]] || fail "the first copy ended beside the second"
kill -TERM "$first"
status=0
wait "$first" || status=$?
first=
[[ $status == 0 ]] || fail "the first copy: status $status after SIGTERM"
echo "a second copy beside one in configuration mode ends at once: ok"
