#!/bin/sh
# Sets up the machine, builds MERIGRAF and runs every test.
set -eu
cd "$(dirname "$0")"
sh scripts/setup-machine.sh
sh scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
