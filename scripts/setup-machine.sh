#!/bin/sh
# Installs what a fresh Debian machine lacks to build, run and test MERIGRAF.
# Only missing packages are installed, so a prepared machine starts at once.
set -eu

PACKAGES="g++ cmake make pkg-config libpng-dev libstb-dev libcairo2-dev libsdl2-dev libx11-dev libgtest-dev libgmock-dev \
libbenchmark-dev xvfb xdotool x11-apps poppler-utils"
# The fuzz targets are built by clang, with its libFuzzer and sanitizer runtimes.
PACKAGES="$PACKAGES clang libclang-rt-14-dev"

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
