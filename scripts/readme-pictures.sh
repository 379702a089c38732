#!/bin/sh
# Makes the README's pictures again: plays docs/first-drawing.keys on a fresh home folder and keeps
# each {shot} in docs/pictures, then draws the labelled picture of the status row around one of
# them (docs/pictures/status-row.svg, the picture inside at 4:3).
#   sh scripts/readme-pictures.sh [BUILD_DIR]      (default: build)
set -eu
cd "$(dirname "$0")/.."
program="${1:-build}/merigraf"
[ -x "$program" ] || { echo "no $program: build first (sh scripts/build.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

mkdir -p docs/pictures
(cd docs/pictures && "../../$program" --home "$work/home" --keys ../first-drawing.keys)

# The status row: 40 columns of 8 pixels, shown 2 wide and 2.4 high, each field marked below.
picture=$(base64 -w 0 docs/pictures/status-row.png)
label() {  # first column, last column, line of the label, start or end (where the text hangs), text
  left=$(( ($1 - 1) * 16 )); right=$(( $2 * 16 )); middle=$(( (left + right) / 2 )); y=$(( 500 + $3 * 22 ))
  if [ "$4" = start ]; then x=$((middle - 6)); else x=$((middle + 6)); fi
  printf '  <rect x="%d" y="460" width="%d" height="20" fill="none" stroke="#ffd700" stroke-width="2"/>\n' \
    "$left" "$((right - left))"
  printf '  <line x1="%d" y1="480" x2="%d" y2="%d" stroke="#ffd700"/>\n' "$middle" "$middle" "$((y - 14))"
  printf '  <text x="%d" y="%d" text-anchor="%s">%s</text>\n' "$x" "$y" "$4" "$5"
}
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="640" height="600" viewBox="0 0 640 600"'
  echo '     font-family="sans-serif" font-size="14" fill="#ffd700">'
  echo '  <rect width="640" height="600" fill="#202020"/>'
  echo "  <image width=\"640\" height=\"480\" preserveAspectRatio=\"none\" style=\"image-rendering: pixelated\""
  echo "         href=\"data:image/png;base64,$picture\"/>"
  label 1 6 4 start "across, in units"
  label 7 12 3 start "down, in units"
  label 13 13 2 start "the unit"
  label 15 20 1 start "distance from the mark"
  label 29 35 4 end "the colours; the digit is the drawing colour"
  label 36 37 1 end "speed"
  echo '</svg>'
} >docs/pictures/status-row.svg
echo "docs/pictures: $(ls docs/pictures | tr '\n' ' ')"
