// The calculation. The zone is marked like any rectangle: "a" or "m" takes the first corner, and
// the next F5 (or Enter, or a function key routed here) takes the cursor as the opposite corner.
// That pending corner outlives Esc and the error trap, so the next F5 calculates at once.
#include "calculate/area_mass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "session/colour.h"
#include "session/cursor.h"
#include "session/cursor_image.h"
#include "session/function_table.h"
#include "session/pages.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

// --- the zone read once ---

// What the zone holds of one colour, in whole numbers: its pixels, the sums of their columns and
// rows, those of the pixels left of the middle column, and how far the rows lie from the middle
// row in all (in half pixels).
struct ColourTotals {
  int64_t count = 0, sumX = 0, sumY = 0;
  int64_t leftCount = 0, leftSumX = 0;
  int64_t spreadY = 0;
};

// A pixel row's share of each colour: its pixels and the sum of their places in the row.
struct RowTotals {
  std::array<int64_t, 4> count{}, sumX{};
};

// For each byte of a row, the pixels of each colour in it and the sum of their places in the
// byte, four colours to a word in lanes of 16 bits (the 320-pixel mode) or two in lanes of 32
// (the 640-pixel mode): a row of bytes adds up lane by lane without one lane reaching the next.
struct ByteTable {
  std::array<uint64_t, 256> count{}, places{};
  int bits = 1, laneBits = 32;
};

ByteTable byteTable(int bits) {
  ByteTable table;
  table.bits = bits;
  table.laneBits = bits == 1 ? 32 : 16;
  for (int byte = 0; byte < 256; ++byte)
    for (int place = 0; place < 8 / bits; ++place) {
      const int colour = (byte >> (8 - bits - place * bits)) & ((1 << bits) - 1);
      table.count[byte] += 1ull << (colour * table.laneBits);
      table.places[byte] += static_cast<uint64_t>(place) << (colour * table.laneBits);
    }
  return table;
}

const ByteTable& byteTableFor(int bits) {
  static const ByteTable mode1 = byteTable(2), mode2 = byteTable(1);
  return bits == 2 ? mode1 : mode2;
}

// Adds pixels `from` to `to` - 1 of a block row to the row's totals: whole bytes through the
// table, the pixels of a byte that the range only partly covers one by one.
template <int bits>
void addPixelsAs(const ByteTable& table, const uint8_t* row, int from, int to, RowTotals& totals) {
  constexpr int perByte = 8 / bits, mask = (1 << bits) - 1;
  const auto addOne = [&](int i) {
    const int colour = (row[i / perByte] >> (8 - bits - i % perByte * bits)) & mask;
    ++totals.count[colour];
    totals.sumX[colour] += i;
  };
  int i = from;
  for (; i < to && i % perByte != 0; ++i) addOne(i);
  uint64_t count = 0, places = 0;
  for (; i + perByte <= to; i += perByte) {
    const uint8_t byte = row[i / perByte];
    count += table.count[byte];
    places += table.count[byte] * static_cast<uint64_t>(i) + table.places[byte];
  }
  const uint64_t lane = (1ull << table.laneBits) - 1;
  for (int colour = 0; colour <= mask; ++colour) {
    totals.count[colour] += static_cast<int64_t>(count >> (colour * table.laneBits) & lane);
    totals.sumX[colour] += static_cast<int64_t>(places >> (colour * table.laneBits) & lane);
  }
  for (; i < to; ++i) addOne(i);
}

void addPixels(const ByteTable& table, const uint8_t* row, int from, int to, RowTotals& totals) {
  if (table.bits == 2) addPixelsAs<2>(table, row, from, to, totals);
  else addPixelsAs<1>(table, row, from, to, totals);
}

// The zone's pixels, read once for all the colours of one calculation: the part of the zone on the
// screen (a point off it is no colour) captured as one block, and the totals of each colour.
struct ZonePixels {
  bool read = false;
  int16_t left = 0, right = 0, top = 0, bottom = 0;
  std::vector<int16_t> block;
  int rowBytes = 0, bits = 1;
  std::array<ColourTotals, 4> totals{};

  int16_t pixel(int x, int y) const {
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.data()) + 4 + (y - top) * rowBytes;
    const int bit = (x - left) * bits;
    return static_cast<int16_t>((bytes[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1));
  }
};

// `doubleMidX` and `doubleMidY`: twice the zone's middle, whole numbers.
void totalZone(ZonePixels& zone, int64_t doubleMidX, int64_t doubleMidY) {
  const ByteTable& table = byteTableFor(zone.bits);
  const int width = zone.right - zone.left + 1;
  const int split =
      static_cast<int>(std::clamp<int64_t>((doubleMidX + 1) / 2 - zone.left, 0, width));
  for (int y = zone.top; y <= zone.bottom; ++y) {
    const uint8_t* row =
        reinterpret_cast<const uint8_t*>(zone.block.data()) + 4 + (y - zone.top) * zone.rowBytes;
    RowTotals leftPart, rightPart;
    addPixels(table, row, 0, split, leftPart);
    addPixels(table, row, split, width, rightPart);
    for (int c = 0; c < 4; ++c) {
      ColourTotals& t = zone.totals[c];
      const int64_t count = leftPart.count[c] + rightPart.count[c];
      t.count += count;
      t.sumX += leftPart.sumX[c] + rightPart.sumX[c] + count * zone.left;
      t.leftCount += leftPart.count[c];
      t.leftSumX += leftPart.sumX[c] + leftPart.count[c] * zone.left;
      t.sumY += count * y;
      t.spreadY += count * std::abs(2 * y - doubleMidY);
    }
  }
}

// Twice a middle when that is a whole number that the sums can work with.
std::optional<int64_t> doubled(float middle) {
  const float twice = middle * 2;
  if (!(std::abs(twice) < 1 << 20) || twice != std::floor(twice)) return std::nullopt;
  return static_cast<int64_t>(twice);
}

void readZone(Program& p, ZonePixels& zone, float zoneMidX, float zoneMidY) {
  const SessionState& s = p.state;
  Machine& m = p.machine;
  zone.read = true;
  zone.bits = bitsPerPixel(m.display);
  zone.left = std::max<int16_t>(cint(s.anchorX), 0);
  zone.right =
      std::min<int16_t>(cint(s.farCornerX), static_cast<int16_t>(screenWidth(m.display) - 1));
  zone.top = std::max<int16_t>(cint(s.anchorY), 0);
  zone.bottom = std::min<int16_t>(cint(s.farCornerY), 199);
  if (zone.left > zone.right || zone.top > zone.bottom) return;
  zone.rowBytes = ((zone.right - zone.left + 1) * zone.bits + 7) / 8;
  zone.block.resize(2 + (zone.rowBytes * (zone.bottom - zone.top + 1) + 1) / 2);
  captureBlock(m, zone.left, zone.top, zone.right, zone.bottom, zone.block);
  if (const auto midX = doubled(zoneMidX), midY = doubled(zoneMidY); midX && midY)
    totalZone(zone, *midX, *midY);
}

// --- the sums ---

constexpr int64_t exactHalves = 1 << 24;  // a single holds every half up to 2^23 exactly

// When every partial sum on the way is a half that a single holds exactly, the single-precision
// sums are the sums in whole numbers, in any order. Column by column the sum of the offsets in x
// falls to the left pixels' part and climbs from there, and that in y never strays further than
// all the rows' distances from the middle: the bounds hold for every step.
std::optional<ZoneSums> exactSums(const ColourTotals& t, int64_t doubleMidX, int64_t doubleMidY) {
  const int64_t left = doubleMidX * t.leftCount - 2 * t.leftSumX;
  const int64_t right = 2 * (t.sumX - t.leftSumX) - doubleMidX * (t.count - t.leftCount);
  if (std::max(left, right) + 2 * 640 >= exactHalves || t.spreadY + 2 * 200 >= exactHalves)
    return std::nullopt;
  ZoneSums sums;
  sums.pixelCount = static_cast<float>(t.count);
  sums.sumX = static_cast<float>(2 * t.sumX - doubleMidX * t.count) * 0.5f;
  sums.sumY = static_cast<float>(2 * t.sumY - doubleMidY * t.count) * 0.5f;
  return sums;
}

// The scan pixel by pixel, in its own order and single precision.
void sumPixelByPixel(const ZonePixels& zone, int16_t c, ZoneSums& sums) {
  for (int16_t x = zone.left; x <= zone.right; ++x)
    for (int16_t y = zone.top; y <= zone.bottom; ++y)
      if (zone.pixel(x, y) == c) {
        sums.pixelCount = sums.pixelCount + 1;
        sums.sumX = (x + sums.sumX) - sums.zoneMidX;
        sums.sumY = (y + sums.sumY) - sums.zoneMidY;
      }
}

ZoneSums sumsOf(Program& p, ZonePixels& zone, int16_t c) {
  const SessionState& s = p.state;
  ZoneSums sums;
  sums.zoneMidX = (s.farCornerX + s.anchorX) * 0.5f;
  sums.zoneMidY = (s.farCornerY + s.anchorY) * 0.5f;
  if (!zone.read) readZone(p, zone, sums.zoneMidX, sums.zoneMidY);
  if (c < 0 || c > 3 || zone.block.empty()) return sums;
  const auto midX = doubled(sums.zoneMidX), midY = doubled(sums.zoneMidY);
  if (midX && midY)
    if (const auto exact = exactSums(zone.totals[c], *midX, *midY)) {
      ZoneSums result = *exact;
      result.zoneMidX = sums.zoneMidX;
      result.zoneMidY = sums.zoneMidY;
      return result;
    }
  sumPixelByPixel(zone, c, sums);
  return sums;
}

ZoneSums scanColour(Program& p, ZonePixels& zone, int16_t c) {
  clearPromptArea(p);
  printText(p.machine, "Calculating for color");
  printNumber(p.machine, c);
  printText(p.machine, p.state.busySuffix);
  return sumsOf(p, zone, c);
}

// A centre weighted by densities of both signs can lie far outside the screen. It is kept at the
// nearest 16-bit position, where putting the cursor image fails like any centre off the screen
// instead of overflowing.
float nearestPosition(float value) { return std::clamp(value, -32768.0f, 32767.0f); }

void showResult(Program& p) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  clearPromptArea(p);
  printText(m, s.calculate.resultLabel);
  printFormatted(m, s.statusFormat, s.calculate.resultValue);
  showCursorAt(p, s.centreX, cint(s.centreY));
  printText(m, "  Center =");
  printFormatted(m, s.statusFormat, divideReal(s.centreX, s.scale));
  printFormatted(m, s.statusFormat, divideReal(s.centreY * s.screenRatio, s.scale));
  s.cursorX = s.centreX;
  s.cursorY = s.centreY;
  s.newCursorX = s.cursorX;
  s.newCursorY = s.cursorY;
  waitKey(m);
}

// w is the pixel count or the total mass. Nothing counted leaves the zone's top-left corner as
// the centre and divides by nothing.
void finishResult(Program& p, const ZoneSums& sums, float w) {
  SessionState& s = p.state;
  if (w == 0) {
    s.centreX = cint(s.anchorX);
    s.centreY = s.anchorY;
    s.calculate.resultValue = 0;
  } else {
    s.centreX = cint(nearestPosition(sums.sumX / w + sums.zoneMidX));
    s.centreY = nearestPosition(sums.sumY / w + sums.zoneMidY);
    const float scaleSquared = s.scale * s.scale;
    s.calculate.resultValue = divideReal(w, scaleSquared) * s.screenRatio;
  }
  showResult(p);
}

// One density for each colour of the mode, asked on row 25 and answered there.
std::array<int16_t, 4> askDensities(Program& p) {
  std::array<int16_t, 4> densities{};
  for (int16_t k = 0; k < 4 / p.state.screenMode; ++k) {
    clearPromptArea(p);
    const std::string question = "Enter density for color" + printForm(k) + " ";
    densities[k] = cint(readNumberInRow(p.machine, question, ItemKind::Integer));
  }
  return densities;
}

// A colour of density 0 is not scanned at all; colour 0 is the background, so a density for it
// counts the zone's empty pixels.
[[noreturn]] void calculateMass(Program& p) {
  SessionState& s = p.state;
  const std::array<int16_t, 4> densities = askDensities(p);
  float totalMass = 0, momentX = 0, momentY = 0;
  ZonePixels zone;
  ZoneSums sums;
  for (int16_t c = 0; c < 4 / s.screenMode; ++c) {
    const int16_t d = densities[c];
    if (d == 0) continue;
    sums = scanColour(p, zone, c);
    totalMass = d * sums.pixelCount + totalMass;
    momentX = d * sums.sumX + momentX;
    momentY = d * sums.sumY + momentY;
  }
  sums.sumX = momentX;
  sums.sumY = momentY;
  finishResult(p, sums, totalMass);
  s.currentColour = 1;
  resumeAt(ResumePoint::showCursorMode);
}

// The page is restored first: it takes the rubber box and the cursor image off the screen, so
// that only the picture is measured.
[[noreturn]] void calculate(Program& p) {
  SessionState& s = p.state;
  s.calculate.secondCornerPending = 0;
  s.cursorAction = CursorAction::none;
  s.activeFunction = ActiveFunction::none;
  orderCorners(p);
  restorePage(p);
  if (s.calculate.calcOption == "m") {
    s.calculate.resultLabel = "MASS=";
    calculateMass(p);
  }
  ZonePixels zone;
  const ZoneSums sums = scanColour(p, zone, s.currentColour);
  s.calculate.resultLabel = "AREA=";
  finishResult(p, sums, sums.pixelCount);
  resumeAt(ResumePoint::showCursorMode);
}

// The box prompt stays on the prompt line: only the speed and the colours are written again.
[[noreturn]] void markZone(Program& p, const std::string& option) {
  SessionState& s = p.state;
  s.calculate.calcOption = option;
  startRubberBox(p);
  s.calculate.secondCornerPending = 1;
  showSpeed(p);
  showColours(p);
  resumeAt(ResumePoint::pollKeys);
}

[[noreturn]] void showLastResult(Program& p) {
  p.state.activeFunction = ActiveFunction::none;
  hideCursor(p);
  showResult(p);
  resumeAt(ResumePoint::showCursorMode);
}

[[noreturn]] void calculateFunction(Program& p) {
  SessionState& s = p.state;
  if (s.calculate.secondCornerPending == 1) calculate(p);
  for (;;) {
    s.activeFunction = ActiveFunction::calculate;
    const std::string key = optionLine(p);
    if (key == "A") showLastResult(p);
    if (key == "a" || key == "m") markZone(p, key);
  }
}

}  // namespace

ZoneSums colourSums(Program& p, int16_t c) {
  ZonePixels zone;
  return sumsOf(p, zone, c);
}

const FunctionRow calculateRow{.key = 5,
                               .label = "calculate",
                               .menuRow = ActiveFunction::calculate,
                               .continuable = true,
                               .body = calculateFunction};
