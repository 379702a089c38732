#!/bin/sh
# Builds MERIGRAF for the browser with Debian's emscripten into build-web/: the site folder
# build-web/site/ (the page, its script and the wasm), which any static web server can host, and
# the node build build-web/node/merigraf.js, which plays key scripts as the native program does.
set -eu
cd "$(dirname "$0")/.."
# Emscripten's own CMake toolchain; the tests run under node as it is.
toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" "$@" >/dev/null
cmake --build build-web -j "$(nproc 2>/dev/null || echo 2)" -- --no-print-directory -s
