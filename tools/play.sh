#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it in a window. On a machine
# without a display it says so and shows the headless way.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh  # only what playing needs: tools/test.sh installs the rest
# The tests stay configured where their library is installed (tools/test.sh was run).
tests=OFF
if dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q "install ok installed"; then
  tests=ON
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMF_BENCH=OFF -DMF_TESTS=$tests >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target mergefall
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat <<'MSG'
No display found, so there is no window to play in. Either
  - run it under a virtual display:  xvfb-run -s '-screen 0 1080x1920x24' build/mergefall
  - or play headless with a script:  build/mergefall --headless --script tools/demo.script --data-dir /tmp/mergefall-demo
    (it writes menu.png, match.png and state.json to the current directory)
MSG
  exit 0
fi
exec build/mergefall "$@"
