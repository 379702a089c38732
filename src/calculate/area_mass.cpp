// The calculation. The zone is marked like any rectangle: "a" or "m" takes the first corner, and
// the next F5 (or Enter, or a function key routed here) takes the cursor as the opposite corner.
// That pending corner outlives Esc and the error trap, so the next F5 calculates at once.
#include "calculate/area_mass.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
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

// What one scan of the zone adds up. The sums are kept as offsets from the zone's middle, summed
// in single precision column by column, top to bottom, so a centre comes out as it always has.
struct ZoneSums {
  float pixelCount = 0, sumX = 0, sumY = 0;
  float zoneMidX = 0, zoneMidY = 0;
};

// The zone's pixels, read once for all the colours of one calculation, a pixel row at a time:
// one capture of a row costs about what one getPixel does. For each colour they are kept as the
// rows where it stands, column after column, in the order in which a scan takes them.
struct ZonePixels {
  bool read = false;
  int16_t left = 0, right = 0;
  std::array<std::unique_ptr<int16_t[]>, 4> rows;
  std::array<std::vector<int16_t>, 4> perColumn;  // how many rows of the colour each column has
};

// The colours of the zone's pixels, column by column.
std::vector<int8_t> zoneColumns(Program& p, const ZonePixels& zone, int16_t top, int16_t bottom) {
  Machine& m = p.machine;
  const int width = zone.right - zone.left + 1, height = bottom - top + 1;
  std::vector<int8_t> columns(static_cast<size_t>(width) * height);
  const int bits = bitsPerPixel(m.display);
  const int mask = (1 << bits) - 1;
  std::array<int16_t, 2 + textBufferColumns / 2> row{};  // one row of 80 bytes
  const std::span<const uint8_t> pixels = wordBytes(std::span<const int16_t>(row)).subspan(4);
  for (int16_t y = top; y <= bottom; ++y) {
    captureBlock(m, zone.left, y, zone.right, y, row);
    int8_t* column = columns.data() + (y - top);
    for (int i = 0, bit = 0; i < width; ++i, bit += bits, column += height)
      *column = static_cast<int8_t>((pixels[bit / 8] >> (8 - bits - bit % 8)) & mask);
  }
  return columns;
}

void readZone(Program& p, ZonePixels& zone) {
  const SessionState& s = p.state;
  zone.left = cint(s.anchorX);
  zone.right = cint(s.farCornerX);
  const int16_t top = cint(s.anchorY), bottom = cint(s.farCornerY);
  const std::vector<int8_t> columns = zoneColumns(p, zone, top, bottom);
  const int width = zone.right - zone.left + 1;
  std::array<int16_t*, 4> end{};
  for (int k = 0; k < 4; ++k) {
    // Left uninitialised: every entry is written before it is read. (new[] rather than
    // make_unique_for_overwrite, which not every C++ library the program is built with has.)
    zone.rows[k] = std::unique_ptr<int16_t[]>(new int16_t[columns.size()]);
    zone.perColumn[k].assign(width, 0);
    end[k] = zone.rows[k].get();
  }
  const int8_t* colour = columns.data();
  for (int i = 0; i < width; ++i) {
    const std::array<int16_t*, 4> start = end;
    for (int16_t y = top; y <= bottom; ++y) *end[*colour++]++ = y;
    for (int k = 0; k < 4; ++k) zone.perColumn[k][i] = static_cast<int16_t>(end[k] - start[k]);
  }
  zone.read = true;
}

ZoneSums scanColour(Program& p, ZonePixels& zone, int16_t c) {
  SessionState& s = p.state;
  clearPromptArea(p);
  printText(p.machine, "Calculating for color");
  printNumber(p.machine, c);
  printText(p.machine, s.busySuffix);
  if (!zone.read) readZone(p, zone);
  ZoneSums sums;
  sums.zoneMidX = (s.farCornerX + s.anchorX) * 0.5f;
  sums.zoneMidY = (s.farCornerY + s.anchorY) * 0.5f;
  if (c < 0 || c > 3) return sums;
  const int16_t* row = zone.rows[c].get();
  for (int16_t x = zone.left; x <= zone.right; ++x)
    for (int n = zone.perColumn[c][x - zone.left]; n > 0; --n) {
      sums.pixelCount = sums.pixelCount + 1;
      sums.sumX = (x + sums.sumX) - sums.zoneMidX;
      sums.sumY = (*row++ + sums.sumY) - sums.zoneMidY;
    }
  return sums;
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

const FunctionRow calculateRow{.key = 5,
                               .label = "calculate",
                               .menuRow = ActiveFunction::calculate,
                               .continuable = true,
                               .body = calculateFunction};
