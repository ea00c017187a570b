#!/usr/bin/env bash
# Pictures of every screen on five phone shapes, each with its notch, corners and system
# bars, into OUTDIR (default /tmp/mergefall-safe-area): the test that checks no button or
# text lies under the insets, writing what it checked. Look at them after a layout change.
# Usage: tools/safe-area-shots.sh [OUTDIR] [BUILD_DIR]
set -euo pipefail
out=${1:-/tmp/mergefall-safe-area}
build=${2:-$(dirname "$0")/../build}
mkdir -p "$out"
MF_SAFE_AREA_SHOTS=$(realpath "$out") SDL_AUDIODRIVER=dummy "$build/tests/safe_area_test"
echo "pictures in $out"
