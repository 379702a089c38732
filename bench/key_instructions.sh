#!/bin/sh
# Instructions a cursor key takes in cursor mode, counted by callgrind over one run of
# BM_CursorKeys (a thousand keys) in each screen mode: everything from the keyboard's poll to the
# status row and the cursor drawn again.
#   sh bench/key_instructions.sh [BUILD_DIR]      (default: build)
set -eu
cd "$(dirname "$0")/.."
bench="${1:-build}/bench/merigraf_bench"
[ -x "$bench" ] || { echo "no $bench: build first (sh scripts/build.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for mode in 1 2; do
  valgrind --tool=callgrind --callgrind-out-file="$work/out" \
    --toggle-collect='(anonymous namespace)::Session::playCursorKeys()' \
    "$bench" --benchmark_filter="^BM_CursorKeys/$mode\$" --benchmark_min_time=0 \
    --benchmark_format=csv >"$work/csv" 2>"$work/log"
  runs=$(awk -F, -v name="\"BM_CursorKeys/$mode\"" '$1 == name { print $2 }' "$work/csv")
  total=$(sed -n 's/^summary: *//p' "$work/out")
  echo "mode $mode: $((total / (runs * 1000))) instructions a key ($runs runs of 1000 keys)"
done
