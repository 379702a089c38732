#!/bin/sh
# The window at rest: how long MERIGRAF takes from its start to the first picture in its window,
# and how much processor time it uses in 10 seconds of waiting for a key in the command loop.
# Runs the program on a virtual X server (Xvfb) on a fresh home folder.
#   sh bench/window_idle.sh [BUILD_DIR]      (default: build)
set -eu
cd "$(dirname "$0")/.."
program="${1:-build}/merigraf"
[ -x "$program" ] || { echo "no $program: build first (sh scripts/build.sh)" >&2; exit 1; }
. bench/virtual_display.sh

mkdir -p "$work/home/a" "$work/home/b"
cp data/* "$work/home/"

# The first line on standard error is the program's own report of its first picture; the moment
# it arrives, seen from here, includes starting the process and loading its libraries.
started=$(date +%s%N)
{
  MERIGRAF_REPORT_FIRST_FRAME=1 "$program" --home "$work/home" 2>&1 >/dev/null | {
    IFS= read -r report
    date +%s%N >"$work/arrived"
    echo "$report" >"$work/report"
    cat >/dev/null
  }
} &
window=$(timeout 10 xdotool search --sync --name '^MERIGRAF ' | head -n 1)
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
pid=$(xdotool getwindowpid "$window")
until [ -s "$work/arrived" ]; do sleep 0.05; done
arrived=$(cat "$work/arrived")

# "n" answers the scale question; then the command loop waits for a key.
xdotool windowfocus --sync "$window"
xdotool key n
sleep 1
# utime + stime count in clock ticks; the scheduler's own account of every thread is in ns.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
nanoseconds() { cat /proc/"$pid"/task/*/schedstat | awk '{ sum += $1 } END { printf "%.0f", sum }'; }
before=$(ticks)
before_ns=$(nanoseconds)
sleep 10
after=$(ticks)
after_ns=$(nanoseconds)
hertz=$(getconf CLK_TCK)

echo "first picture: $(cat "$work/report")"
echo "first picture, from the command's start: $(( (arrived - started) / 1000000 )) ms"
awk -v used="$((after - before))" -v hz="$hertz" -v ns="$((after_ns - before_ns))" 'BEGIN {
  printf "processor time waiting 10 s for a key (utime + stime): %.2f s, %.2f %% of one core\n", used / hz, used / hz * 10
  printf "the same by the scheduler, all threads: %.1f ms, %.3f %% of one core\n", ns / 1e6, ns / 1e8
}'
