#!/bin/sh
# Sets up the machine, builds MERIGRAF and starts it with the arguments given, in the folder it
# was called from (so that relative names in the arguments mean what the caller meant).
# `./run.sh --web [PORT]` builds the browser build instead and serves its page on 127.0.0.1.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sh "$here/scripts/setup-machine.sh"
if [ "${1:-}" = "--web" ]; then
  shift
  sh "$here/scripts/build-web.sh" >/dev/null
  exec node "$here/web/serve.js" "$here/build-web/site" "$@"
fi
sh "$here/scripts/build.sh" >/dev/null
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  "$here/build/merigraf" --help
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
exec "$here/build/merigraf" "$@"
