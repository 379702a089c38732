#!/bin/sh
# Configures and builds MERIGRAF into build/, or into the folder given with the CMake options
# that follow it (scripts/build.sh build-sanitize -DMERIGRAF_SANITIZE=ON).
set -eu
cd "$(dirname "$0")/.."
dir="${1:-build}"
[ $# -gt 0 ] && shift
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" -- --no-print-directory -s
