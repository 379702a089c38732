#!/bin/sh
# Sets up what building and running MERIGRAF needs, builds the program alone and starts it with
# the arguments given, in the folder it was called from (so that relative names in the arguments
# mean what the caller meant). Each step says what it does on standard error, the build with each
# file it compiles, so the program's own output stays its own. `./run.sh --web [PORT]` builds the
# program for the browser instead and serves its page on 127.0.0.1.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/build"
say() { echo "run.sh: $*" >&2; }

if [ "${1:-}" = "--web" ]; then
  shift
  say "checking the packages that the browser build needs"
  sh "$here/scripts/setup-machine.sh" web >&2
  say "building the page into $here/build-web/site"
  sh "$here/scripts/build-web.sh" >&2
  exec node "$here/web/serve.js" "$here/build-web/site" "$@"
fi

say "checking the packages that building and running need"
sh "$here/scripts/setup-machine.sh" run >&2

# A build folder of ./test.sh's keeps its tests; a new one leaves them out, and with them the
# packages only the tests need.
if [ ! -f "$build/CMakeCache.txt" ]; then
  say "configuring the build in $build"
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERIGRAF_TESTS=OFF >/dev/null
fi

say "building $build/merigraf"
failed="$build/run-build-failed"
rm -f "$failed"
{ cmake --build "$build" --target merigraf -j "$(nproc 2>/dev/null || echo 2)" -- --no-print-directory ||
    touch "$failed"; } |
  sed -n -e 's|^\[ *\([0-9]*\)%\] Building CXX object .*/\([^/]*\)\.o$|  \1%  \2|p' \
    -e 's|^\[ *\([0-9]*\)%\] Linking CXX [a-z ]* \([^ ]*\)$|  \1%  linking \2|p' >&2
if [ -e "$failed" ]; then
  rm -f "$failed"
  say "the build failed: its messages are above"
  exit 1
fi

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  "$build/merigraf" --help
  cat <<HELP

Installing what this has built, from $here:
  sudo cmake --install build        the program, its menu entry, icons, manual page and defaults
                                    in /usr/local (--prefix P for another, but not ~/.local,
                                    whose share/merigraf is the program's home folder)
  (cd build && cpack -G DEB)        the Debian package build/merigraf_VERSION_ARCH.deb, for
  sudo apt install ./build/merigraf_*.deb   on this machine or another
HELP
  exit 0
fi

say "starting merigraf $*"
exec "$build/merigraf" "$@"
