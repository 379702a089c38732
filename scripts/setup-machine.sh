#!/bin/sh
# Installs what a fresh Debian machine lacks: `setup-machine.sh run` what building and running
# MERIGRAF needs, `setup-machine.sh web` what its browser build needs, `setup-machine.sh test` (the
# default) all of that and what its tests, benchmarks and fuzz targets need as well. Only missing
# packages are installed, so a prepared machine starts at once.
set -eu

# The compiler and build tools, and the libraries that the program itself links.
RUN_PACKAGES="g++ cmake make pkg-config libpng-dev libjpeg62-turbo-dev libstb-dev libcairo2-dev libsdl2-dev libx11-dev"

# The tests and benchmarks; the window tests run under a virtual X server with a window manager,
# typed into with xdotool, looked at with xwd, xprop and xwininfo; the PDF tests read the PDFs
# with poppler's pdfinfo, pdfimages and pdftoppm.
TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps x11-utils openbox poppler-utils"
# The browser build (./run.sh --web): Debian's emscripten, node-acorn for its JavaScript passes,
# node to run it and serve the page, and the stb headers it compiles.
WEB_PACKAGES="cmake make libstb-dev emscripten node-acorn nodejs"
# The page's tests run in Debian's chromium, driven by playwright-core from npm; some builds of
# node bring their own npm, which Debian's would clash with.
TEST_PACKAGES="$TEST_PACKAGES emscripten node-acorn nodejs chromium"
command -v npm >/dev/null 2>&1 || TEST_PACKAGES="$TEST_PACKAGES npm"
# The fuzz targets are built by clang, with its libFuzzer and sanitizer runtimes.
TEST_PACKAGES="$TEST_PACKAGES clang libclang-rt-14-dev"
# The package tests: CPack's dependency lookup, lintian, the desktop entry, AppStream and manual
# page checkers, and ImageMagick to compare the icons with what their key script draws.
TEST_PACKAGES="$TEST_PACKAGES dpkg-dev lintian desktop-file-utils appstream man-db groff-base imagemagick"

case "${1:-test}" in
  run) packages="$RUN_PACKAGES" ;;
  web) packages="$WEB_PACKAGES" ;;
  test) packages="$RUN_PACKAGES $TEST_PACKAGES" ;;
  *) echo "usage: setup-machine.sh [run|web|test]" >&2; exit 2 ;;
esac

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq $missing >/dev/null
fi
