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
exec "$here/build/merigraf" "$@"
