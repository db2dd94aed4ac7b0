#!/usr/bin/env bash
# The Debian package as CPack makes it: exactly the files a Debian system
# looks for, where it looks for them; its dependencies taken from the shared
# libraries; no lintian error; and the program unpacked into a scratch root
# running from there, with the start picture it finds under that prefix,
# drawing what the build's own program draws.
#
#   deb_package.sh [PACKAGE]   without PACKAGE, packs QUILL_BUILD_DIR first
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
deb=${1:+$(realpath "$1")}
e2e_setup
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

if [[ -z $deb ]]; then
  : "${QUILL_BUILD_DIR:?QUILL_BUILD_DIR names the build folder}"
  cpack --config "$QUILL_BUILD_DIR/CPackConfig.cmake" -B "$E2E_HOME/pack" >"$E2E_HOME/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$E2E_HOME/cpack.log")"
  debs=("$E2E_HOME"/pack/quillfathom_*_amd64.deb)
  [[ -f ${debs[0]} ]] || fail "cpack wrote no quillfathom_VERSION_amd64.deb: $(ls "$E2E_HOME/pack")"
  deb=${debs[0]}
fi

expected='usr/bin/quillfathom
usr/libexec/xscreensaver/quillfathom -> ../../bin/quillfathom
usr/share/applications/screensavers/quillfathom.desktop
usr/share/doc/quillfathom/changelog.gz
usr/share/doc/quillfathom/copyright
usr/share/man/man6/quillfathom.6.gz
usr/share/quillfathom/Start.bmp
usr/share/xscreensaver/config/quillfathom.xml'
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ *\.\//, ""); print }' | sort)
[[ $listed == "$expected" ]] || fail "the package holds
$listed
instead of
$expected"
echo "file list: ok"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libmpfr6 libpng16-16 libfreetype6 libfontconfig1 libx11-6; do
  [[ $depends =~ (^|, )$library( |,|$) ]] || fail "Depends lacks $library: $depends"
done
description=$(dpkg-deb -f "$deb" Description)
(($(wc -l <<<"$description") > 3)) || fail "the description is no more than a line: $description"
echo "dependencies and description: ok"

lintian --fail-on error "$deb" >"$E2E_HOME/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v '^running with root' "$E2E_HOME/lintian.log")"
echo "lintian: ok"

root=$E2E_HOME/root
dpkg -x "$deb" "$root"
head -n 1 "$root/usr/share/doc/quillfathom/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"

# No start picture in the working directory or the XDG folders: the one
# under the unpacked prefix is the only one there is.
script="wait:40 shot:$E2E_HOME/packaged.png key:A"
for program in "$root/usr/bin/quillfathom" "$root/usr/libexec/xscreensaver/quillfathom"; do
  rm -f "$E2E_HOME/packaged.png"
  QUILL_BIN=$program run_saver 60 --headless --seed=7 --screen=320x240 --input="$script"
  expect_status 0 "the unpacked ${program#"$root/"}"
  expect_png "$E2E_HOME/packaged.png"
done
install_start_picture
run_saver 60 --headless --seed=7 --screen=320x240 --input="wait:40 shot:$E2E_HOME/built.png key:A"
expect_status 0 "the build's program"
cmp -s "$E2E_HOME/packaged.png" "$E2E_HOME/built.png" ||
  fail "the unpacked program draws another picture than the build's"
echo "the unpacked program, from its prefix: ok"
