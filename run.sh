#!/bin/sh
# Sets up the machine, builds MERIGRAF and starts it with the arguments given, in the folder it
# was called from (so that relative names in the arguments mean what the caller meant).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sh "$here/scripts/setup-machine.sh"
sh "$here/scripts/build.sh" >/dev/null
exec "$here/build/merigraf" "$@"
