#!/bin/sh
# Makes the icons and the screenshot of the installed program again, with the program itself:
# plays packaging/icon.keys, converts the figure it stores with `merigraf convert` and scales it
# to the usual icon sizes (every edge of the drawing lies on its 8-pixel grid, so each size is
# exact); the screenshot is the README's first drawing as the window shows it.
#   sh scripts/make-icons.sh [BUILD_DIR [OUT_DIR]]    (default: build and packaging)
set -eu
cd "$(dirname "$0")/.."
program="$(cd "${1:-build}" 2>/dev/null && pwd)/merigraf"
out="${2:-packaging}"
[ -x "$program" ] || { echo "no ${1:-build}/merigraf: build first (sh scripts/build.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

(cd "$work" && "$program" --home home --keys -) <packaging/icon.keys
"$program" convert "$work/home/b/icon.pic" "$work/icon.png" >/dev/null
mkdir -p "$out/icons"
for size in 16 24 32 48 64 128 256; do
  # Box filter down, nearest pixel up; -strip drops the pixel shape, which an icon does not have.
  if [ "$size" -le 64 ]; then filter=Box; else filter=Point; fi
  convert "$work/icon.png" -filter "$filter" -resize "${size}x$size" -strip "PNG24:$out/icons/merigraf-$size.png"
done

# The last picture of the first drawing shows the drawing with the status row; at 4:3 each pixel
# becomes 5 x 6, as the window shows it at 1600 x 1200.
(cd "$work" && "$program" --home shot --keys "$OLDPWD/docs/first-drawing.keys")
convert "$work/status-row.png" -filter Point -resize '1600x1200!' -strip "PNG24:$out/screenshot.png"
echo "$out: icons/merigraf-{16,24,32,48,64,128,256}.png screenshot.png"
