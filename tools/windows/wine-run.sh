#!/bin/sh
# Runs a program of the Windows build under Wine, the way CMake and CTest
# start the build's tools and tests: in the build's own Wine prefix (made on
# first use, once however many start at the same time), never the user's
# ~/.wine, and with Wine's own messages off unless WINEDEBUG asks for them.
#
#   tools/windows/wine-run.sh PREFIX PROGRAM [ARGS...]
set -e
prefix=$1
shift
WINEPREFIX=$prefix
WINEARCH=win64
WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX WINEARCH WINEDEBUG
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  flock "$prefix.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || wineboot -u >/dev/null 2>&1'
fi
exec wine "$@"
