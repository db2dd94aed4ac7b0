#!/usr/bin/env bash
# What cmake --install puts in place for the desktop: the program, the start
# picture, the manual page, a desktop entry that passes desktop-file-validate
# and an XScreenSaver settings entry whose every choice the program takes.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
: "${QUILL_BUILD_DIR:?QUILL_BUILD_DIR names the build folder}"
e2e_setup
install_start_picture

prefix=$E2E_HOME/prefix
cmake --install "$QUILL_BUILD_DIR" --prefix "$prefix" >"$E2E_HOME/install.log" ||
  fail "cmake --install failed: $(cat "$E2E_HOME/install.log")"
desktop=$prefix/share/applications/screensavers/quillfathom.desktop
xml=$prefix/share/xscreensaver/config/quillfathom.xml
for file in bin/quillfathom share/quillfathom/Start.bmp share/man/man6/quillfathom.6 \
  "${desktop#"$prefix/"}" "${xml#"$prefix/"}"; do
  [[ -s $prefix/$file ]] || fail "cmake --install left out $file"
done
grep -q '^\.TH QUILLFATHOM 6' "$prefix/share/man/man6/quillfathom.6" || fail "no section-6 page"
echo "installed files: ok"

desktop-file-validate "$desktop" >"$E2E_HOME/validate.log" 2>&1 ||
  fail "desktop-file-validate: $(cat "$E2E_HOME/validate.log")"
grep -q '^Exec=quillfathom --root$' "$desktop" || fail "the desktop entry does not start --root"
echo "desktop entry: ok"

xmllint --noout "$xml" 2>"$E2E_HOME/xml.log" || fail "the settings entry: $(cat "$E2E_HOME/xml.log")"
grep -q '<command arg="--root"/>' "$xml" || fail "the settings entry does not start --root"
grep -q '<xscreensaver-updater */>' "$xml" || fail "the settings entry has no updater line"
mapfile -t choices < <(grep -v '<boolean' "$xml" | sed -n 's/.*arg-set="\([^"]*\)".*/\1/p')
((${#choices[@]} > 0)) || fail "the settings entry offers no side"
for choice in "${choices[@]}"; do
  [[ $choice =~ ^--side=(-1|[0-9]+)$ ]] || fail "the settings entry hands over \"$choice\""
  run_saver 20 --headless $choice --input="wait:2 key:A"
  expect_status 0 "a run with $choice"
done
echo "settings entry, ${#choices[@]} sides taken by the program: ok"
unset_arg=$(sed -n 's/.*<boolean id="deep".*arg-unset="\([^"]*\)".*/\1/p' "$xml")
[[ $unset_arg == --deep=0 ]] || fail "the settings entry's deep box hands over \"$unset_arg\""
run_saver 20 --headless "$unset_arg" --input="wait:2 key:A"
expect_status 0 "a run with $unset_arg"
set_arg=$(sed -n 's/.*<boolean id="smooth".*arg-set="\([^"]*\)".*/\1/p' "$xml")
[[ $set_arg == --smooth=1 ]] || fail "the settings entry's smooth box hands over \"$set_arg\""
run_saver 20 --headless "$set_arg" --input="wait:2 key:A"
expect_status 0 "a run with $set_arg"

# The optional saved view: a file chooser whose value takes the place of %.
chooser=$(grep -o '<file [^>]*/>' "$xml") || fail "the settings entry has no file chooser"
[[ $chooser == *' id="'?*'"'* && $chooser == *' _label="'?*'"'* ]] ||
  fail "the file chooser has no id or label: $chooser"
view_arg=$(sed -n 's/.* arg="\([^"]*\)".*/\1/p' <<<"$chooser")
# XScreenSaver's settings app reads a choice back only from an argument
# whose file stands apart from the option.
[[ $view_arg == *' %' ]] || fail "the file chooser does not hand over the file apart: $chooser"
# The chooser writes a file in the home folder as ~/..., which the host
# hands over unexpanded; the command line is split at blanks.
write_view_file "$HOME/chosen.TVR"
read -ra chosen <<<"${view_arg//%/\~/chosen.TVR}"
run_saver 20 --headless --side=400 "${chosen[@]}" --input="key:F5 key:A"
expect_status 0 "a run with the chosen view"
cmp -s <(head -n 11 "$HOME/chosen.TVR") <(head -n 11 "$SYSTEM_DIR/QFath01.TVR") ||
  fail "the run did not start from the chosen view"
echo "settings entry, the saved view taken by the program: ok"

# Installed under a prefix that no XDG_DATA_DIRS names: the program finds
# its start picture in the share folder beside its own bin folder.
rm "$SYSTEM_DIR/Start.bmp"
QUILL_BIN=$prefix/bin/quillfathom run_saver 20 --headless --input="shot:$E2E_HOME/prefix.png key:A"
expect_status 0 "the installed program"
[[ ! -s $RUN_ERR ]] || fail "the installed program did not find its start picture"
expect_png "$E2E_HOME/prefix.png"
echo "start picture found beside the installed program: ok"

# XScreenSaver's settings app reads its entries from /usr/share only: under
# the system's prefixes the entry goes there, the rest under the prefix.
for system_prefix in /usr/local /usr; do
  staged=$E2E_HOME/staged${system_prefix//\//-}
  DESTDIR=$staged cmake --install "$QUILL_BUILD_DIR" --prefix "$system_prefix" \
    >"$E2E_HOME/install.log" || fail "cmake --install --prefix $system_prefix failed"
  [[ -s $staged/usr/share/xscreensaver/config/quillfathom.xml ]] ||
    fail "under $system_prefix the settings entry is not in /usr/share/xscreensaver/config"
  if [[ $system_prefix != /usr && -e $staged$system_prefix/share/xscreensaver ]]; then
    fail "under $system_prefix the entry went into the prefix too"
  fi
  [[ -s $staged$system_prefix/bin/quillfathom ]] || fail "under $system_prefix the program is not in bin/"
done
echo "settings entry under /usr/local and /usr in /usr/share/xscreensaver/config: ok"
