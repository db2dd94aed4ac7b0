#!/usr/bin/env bash
# Installs the Debian packages of one set, as root (prefix it with sudo
# otherwise): "run" for building and running the saver, "test" for that and
# everything the tests and CI use. The lists are tools/packages/*.txt, one
# package a line; the README, CI and the docs all install through here.
#
#   tools/install-packages.sh run|test
set -euo pipefail
here=$(dirname "$0")/packages
case ${1:-} in
  run) lists=("$here/run.txt") ;;
  test) lists=("$here/run.txt" "$here/test.txt") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}")
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y "${packages[@]}"
