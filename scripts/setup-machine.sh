#!/bin/sh
# Installs what a fresh Debian machine lacks to build, run and test MERIGRAF.
# Only missing packages are installed, so a prepared machine starts at once.
set -eu

PACKAGES="g++ cmake make pkg-config libpng-dev libjpeg62-turbo-dev libstb-dev libsdl2-dev libx11-dev libgtest-dev libgmock-dev \
libbenchmark-dev xvfb xdotool x11-apps"
# The fuzz targets are built by clang, with its libFuzzer and sanitizer runtimes.
PACKAGES="$PACKAGES clang libclang-rt-14-dev"
# The package tests: CPack's dependency lookup, lintian, the desktop entry, AppStream and manual
# page checkers, and ImageMagick to compare the icons with what their key script draws.
PACKAGES="$PACKAGES dpkg-dev lintian desktop-file-utils appstream man-db groff-base imagemagick"

missing=""
for package in $PACKAGES; do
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
