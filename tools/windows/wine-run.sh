#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, the way CMake and CTest
# start the build's tools and tests: in the build's own Wine prefix (made on
# first use, once however many start at the same time), never the user's
# ~/.wine, and with Wine's own messages off unless WINEDEBUG asks for them.
#
#
# Wine now and then fails to start a program at all when many start at
# once: it ends within 0.01 s with nothing on either stream, before the
# program could have run. Such a start, and only such, is tried again, at
# most twice, and said so on stderr; a program that ran and failed fails
# at once.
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
printed=$(mktemp -d)
trap 'rm -rf "$printed"' EXIT
for try in 1 2 3; do
  start=$(date +%s%N)
  status=0
  # The streams go on as they come, and are kept to see whether any came.
  wine "$@" > >(tee "$printed/out") 2> >(tee "$printed/err" >&2) || status=$?
  elapsed=$((($(date +%s%N) - start) / 1000000))
  if ((status == 0 || elapsed >= 10 || try == 3)) || [[ -s $printed/out || -s $printed/err ]]; then
    exit "$status"
  fi
  echo "wine-run.sh: Wine did not start $1 (status $status after $elapsed ms, no output);" \
    "starting it again" >&2
done
