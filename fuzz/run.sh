#!/bin/sh
# Builds the fuzz targets with clang into build-fuzz/ and runs each for SECONDS seconds (default
# 20) on its seed corpus: the shipped files of data/, the test fixtures and fuzz/corpus/<target>.
# A finding (a sanitizer report, an uncaught exception, an abort, an input running past the
# time-out) stops the run; its input is kept in build-fuzz/findings/<target>/.
# Options after SECONDS go to every target (-runs=1000000 for a long run, say).
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-20}"
[ $# -gt 0 ] && shift
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERIGRAF_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" -- --no-print-directory -s >/dev/null

seeds() {
  case "$1" in
    defaults_file) echo data/vesk.dft ;;
    printer_defaults) echo data/mergf.dft ;;
    help_file) echo data/vesk.hlp ;;
    printer_table) echo data/prntr1.tbl data/prntr2.tbl ;;
    figure_image) echo tests/fixtures/notimage.pic ;;
    figure_text | figure_subroutine) echo tests/fixtures/mark.fig tests/fixtures/short.fig ;;
    *) ;;
  esac
}

for binary in "$build"/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  target="${binary##*/fuzz_}"
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  # shellcheck disable=SC2046
  cp $(seeds "$target") "$corpus"/ 2>/dev/null || true
  [ -d "fuzz/corpus/$target" ] && cp fuzz/corpus/"$target"/* "$corpus"/
  echo "fuzz $target: $seconds s"
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$@" "$corpus" >"$build/$target.log" 2>&1 || {
    tail -n 60 "$build/$target.log"
    echo "fuzz $target: finding kept in $findings" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$build/$target.log" | sed "s/^/  /"
done
