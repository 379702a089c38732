#!/bin/sh
# Sets up the machine, builds MERIGRAF and starts it with the arguments given.
set -eu
cd "$(dirname "$0")"
sh scripts/setup-machine.sh
sh scripts/build.sh
exec ./build/merigraf "$@"
