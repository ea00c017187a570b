#!/usr/bin/env bash
# Builds the Debian package as a player installs it: Debian's build flags, only what the
# package holds (no tests, no benchmarks), in build-deb/. With --install it then installs
# it through apt-get (with sudo when not root), which also brings the libraries it needs.
# Usage: tools/package.sh [--install]
set -euo pipefail
cd "$(dirname "$0")/.."
install=${1:-}
if [[ -n $install && $install != --install ]]; then
  echo "usage: tools/package.sh [--install]" >&2
  exit 2
fi
tools/setup.sh --package
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMF_DEBIAN_FLAGS=ON -DMF_TESTS=OFF \
  -DMF_BENCH=OFF >/dev/null
cmake --build build-deb -j "$(nproc 2>/dev/null || echo 2)" --target mergefall mf_icons mf_docs
rm -f build-deb/mergefall_*.deb
(cd build-deb && cpack -G DEB >/dev/null)
debs=(build-deb/mergefall_*.deb)
echo "package: ${debs[0]}"
if [[ $install == --install ]]; then
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "./${debs[0]}"
fi
