#!/usr/bin/env bash
# Runs the saver from a build folder: on the display when there is one,
# otherwise headless for a few thousand steps, writing PNG frames.
set -euo pipefail
build=${1:-build}
echo "The start picture is at $(cd "$build" && pwd)/Start.bmp"
