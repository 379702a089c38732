#!/bin/sh
# Closing the window: the time from the close box's request (WM_DELETE_WINDOW, sent as a window
# manager sends it) to the end of the program, the accepted drawing written on the way. Five
# closes, each of a fresh program that has drawn and accepted a text; on a virtual X server.
#   sh bench/window_close.sh [BUILD_DIR]      (default: build)
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
program="$build/merigraf"
closer="$build/bench/close_window"
for tool in "$program" "$closer"; do
  [ -x "$tool" ] || { echo "no $tool: build first (sh scripts/build.sh)" >&2; exit 1; }
done
. bench/virtual_display.sh
export SDL_AUDIODRIVER=dummy

# Starts the program on a fresh home, types what the function given types, closes the window a
# second later and says how long the end took.
close_after() {  # what, the function that types
  rm -rf "$work/home"
  mkdir -p "$work/home/a" "$work/home/b"
  cp data/* "$work/home/"
  "$program" --home "$work/home" >"$work/log" 2>&1 &
  pid=$!
  window=$(timeout 10 xdotool search --sync --name '^MERIGRAF ' | head -n 1)
  [ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
  xdotool windowfocus --sync "$window"
  "$2"
  sleep 1
  asked=$("$closer" "$window")
  status=0
  wait "$pid" || status=$?
  ended=$(date +%s%N)
  pid=""
  [ "$status" -eq 0 ] || { echo "the program ended with status $status: $(cat "$work/log")" >&2; exit 1; }
  [ -s "$work/home/b/wrkspc.scn" ] || { echo "the close left no workspace" >&2; exit 1; }
  echo "close $1: $(( (ended - asked) / 1000000 )) ms from the request to the end"
}

# "n" answers the scale question; F6 t writes a text, "y" accepts it: the workspace is written.
accepted_text() { xdotool key --delay 30 n F6 t A B Return y; }
# Then F1 Alt-R turns it a billion steps of a ten-thousandth of a degree: busy for many seconds.
long_turn() {
  accepted_text
  xdotool key --delay 30 F1 alt+r Return Right Right Right Right Right Right Right Right Return
  xdotool type --delay 30 n1000000000
  xdotool key Return
  xdotool type --delay 30 0.0001
  xdotool key Return
}

for run in 1 2 3 4 5; do close_after "$run, waiting for a key" accepted_text; done
close_after "while a long turn is drawn" long_turn
