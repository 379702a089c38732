#!/bin/sh
# Every benchmark as a ratio to the copy of the adapter's 16 384 bytes (BM_MemcpyScreen) in the
# same run: the median of several repetitions of each, so one disturbed repetition does not count.
#   sh bench/ratios.sh [BUILD_DIR [REPETITIONS [FILTER]]]   (default: build, 5, all; at least 2)
# The JSON report is read, since the CSV report refuses benchmarks with differing counters; it
# holds one field a line, and each benchmark's time unit is its own.
set -eu
cd "$(dirname "$0")/.."
bench="${1:-build}/bench/merigraf_bench"
[ -x "$bench" ] || { echo "no $bench: build first (sh scripts/build.sh)" >&2; exit 1; }
filter="${3:-.}"
"$bench" --benchmark_filter="BM_MemcpyScreen|$filter" --benchmark_repetitions="${2:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
  awk -F'"' '
    $2 == "run_name" { name = $4 }
    $2 == "aggregate_name" { aggregate = $4 }
    $2 == "real_time" { value = $3; gsub(/[:, ]/, "", value) }
    $2 == "time_unit" && aggregate == "median" {
      scale = $4 == "s" ? 1e9 : $4 == "ms" ? 1e6 : $4 == "us" ? 1e3 : 1
      order[++n] = name; time[name] = value * scale
    }
    END {
      base = time["BM_MemcpyScreen"]
      printf "%-36s %12s %9s\n", "benchmark", "median ns", "x memcpy"
      for (i = 1; i <= n; ++i)
        printf "%-36s %12.0f %9.1f\n", order[i], time[order[i]], time[order[i]] / base
    }'
