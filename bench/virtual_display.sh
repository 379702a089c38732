# Sourced by the window benchmarks: checks the X tools, makes a work folder that is removed on
# exit with the program ($pid) and the X server, and starts a virtual X server (Xvfb) as DISPLAY.
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: sh scripts/setup-machine.sh" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb writes the number of the display it chose once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 200 ] || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
