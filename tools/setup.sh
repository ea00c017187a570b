#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tests and its tools need.
#   tools/setup.sh         the native game
#   tools/setup.sh --web   and the browser build (tools/web.sh)
#   tools/setup.sh --dev   and everything the tests need (sanitizers, Chromium, the page's driver)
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
mode=${1:-}
case $mode in
  "" | --web | --dev) ;;
  *) echo "usage: tools/setup.sh [--web|--dev]" >&2; exit 2 ;;
esac
if [[ $mode == --web || $mode == --dev ]]; then
  # The browser build (tools/web.sh): the compiler, the unpacking of Debian's source
  # packages, the font subsetter; node runs its tools and serves the page.
  packages+=(emscripten dpkg-dev fonttools)
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then packages+=(nodejs npm); fi
fi
if [[ $mode == --dev ]]; then
  # Sanitizer and fuzzing builds use clang's runtime; tools/tidy.sh runs clang-tidy; the
  # page is tested in Chromium.
  packages+=(clang libclang-rt-14-dev clang-tidy chromium)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} > 0)); then
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
  echo "setup: installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ $mode == --dev ]]; then
  # The page's driver and tests: puppeteer-core as tools/web/package-lock.json pins it
  # (it drives Debian's chromium and downloads no browser of its own).
  web=$(cd "$(dirname "$0")/web" && pwd)
  if ! cmp -s "$web/package-lock.json" "$web/node_modules/.package-lock.json.installed" 2>/dev/null; then
    echo "setup: installing the page's test tools (npm ci in tools/web)"
    (cd "$web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
    cp "$web/package-lock.json" "$web/node_modules/.package-lock.json.installed"
  fi
fi
