#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs, through apt-get (with sudo when not
# root). Idempotent: packages already present are skipped, so it is cheap to rerun.
#   tools/setup.sh            what building and playing the game needs
#   tools/setup.sh --package  that, and what building its Debian package needs
#   tools/setup.sh --web      that, and what building the browser version needs (tools/web.sh)
#   tools/setup.sh --dev      everything: the tests, the JDK of the jni host, the
#                             sanitizer and fuzzing builds, the package and its checks,
#                             the browser version, Chromium and the page's driver
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev nlohmann-json3-dev
  fonts-wqy-microhei
)
package_tools=(dpkg-dev file)  # dpkg-buildflags, dpkg-shlibdeps; file: cpack finds the binaries with it
# The browser build: the compiler, the unpacking of Debian's source packages of its
# libraries, the font subsetter; node runs its tools and serves the page.
web_tools=(emscripten dpkg-dev fonttools)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then web_tools+=(nodejs npm); fi
web=no
case "${1:-}" in
  "") ;;
  --package) packages+=("${package_tools[@]}") ;;
  --web) packages+=("${web_tools[@]}") ;;
  --dev)
    web=yes
    packages+=(
      "${package_tools[@]}"
      libgtest-dev libgmock-dev libbenchmark-dev clang-format
      xvfb xauth xdotool
      pngquant  # tools/screenshots.sh
      default-jdk-headless android-libnativehelper-dev
      clang libclang-rt-14-dev clang-tidy  # sanitizer and fuzzing builds, tools/tidy.sh
      libc++-dev libc++abi-dev android-liblog-dev  # the Android build check (clang, LLVM's libc++)
      lintian desktop-file-utils appstream  # the package test
      "${web_tools[@]}" chromium  # the browser version and its tests
    )
    ;;
  *)
    echo "usage: tools/setup.sh [--package|--web|--dev]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} > 0)); then
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "setup: these packages are missing: ${missing[*]}" >&2
      echo "setup: install them as root (apt-get install ${missing[*]}), or install sudo" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "setup: installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ $web == yes ]]; then
  # The page's driver and tests: puppeteer-core as tools/web/package-lock.json pins it
  # (it drives Debian's chromium and downloads no browser of its own).
  dir=$(cd "$(dirname "$0")/web" && pwd)
  if ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.package-lock.json.installed" 2>/dev/null; then
    echo "setup: installing the page's test tools (npm ci in tools/web)"
    (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
    cp "$dir/package-lock.json" "$dir/node_modules/.package-lock.json.installed"
  fi
fi
