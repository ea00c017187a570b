#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tests and its tools need.
# Idempotent: packages already present are skipped, so it is cheap to rerun.
set -euo pipefail

packages=(
  g++ cmake make pkg-config clang-format
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei
  xvfb xdotool
  pngquant  # tools/screenshots.sh
  default-jdk-headless android-libnativehelper-dev
)
if [[ "${1:-}" == "--dev" ]]; then
  # Sanitizer and fuzzing builds use clang's runtime; tools/tidy.sh runs clang-tidy.
  packages+=(clang libclang-rt-14-dev clang-tidy)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
