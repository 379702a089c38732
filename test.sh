#!/bin/sh
# Sets up the machine, builds MERIGRAF and runs every test, then runs them again on a build with
# the address and undefined-behaviour sanitizers, and runs every fuzz target for ten seconds. The
# browser build is tested after the native one, against it.
set -eu
cd "$(dirname "$0")"
jobs="$(nproc 2>/dev/null || echo 2)"
sh scripts/setup-machine.sh test
sh scripts/build.sh build -DMERIGRAF_TESTS=ON
(cd build && ctest --output-on-failure -j "$jobs" "$@")
# The browser build: the scenario suite against the node build, the node build held against the
# native program, and the page in headless Chromium.
sh scripts/build-web.sh
cmake --build build-web --target node_scenario_tests -j "$jobs" -- --no-print-directory -s
(cd web && npm ci --no-audit --no-fund --silent)
(cd build-web && ctest --output-on-failure -j "$jobs" "$@")
sh scripts/build.sh build-sanitize -DMERIGRAF_TESTS=ON -DMERIGRAF_SANITIZE=ON
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0"
(cd build-sanitize && ctest --output-on-failure -j "$jobs" "$@")
sh fuzz/run.sh "${MERIGRAF_FUZZ_SECONDS:-10}"
