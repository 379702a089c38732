// The dot grid and the reverse video.
#include "modify/grid_video.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "modify/screen_copy.h"
#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/tone.h"
#include "session/cursor_image.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr int16_t lastDrawingRow = 191;
constexpr int16_t lastRow = 199;

struct Spacing {
  int16_t dx, dy;
};

// A spacing in pixels, or none when it rounds to 0 (the grid would never step on) or leaves the
// 16-bit range.
std::optional<int16_t> pixelSpacing(float pixels) {
  if (!(std::abs(pixels) >= 0.5f && std::abs(pixels) < 32767.5f)) return std::nullopt;
  return cint(pixels);
}

// The grid is square in the user's units: a pixel row is screenRatio pixel widths high.
std::optional<Spacing> gridSpacing(const SessionState& s, float step) {
  const auto dx = pixelSpacing(step * s.scale);
  const auto dy = pixelSpacing(divideReal(step * s.scale, s.screenRatio));
  if (!dx || !dy) return std::nullopt;
  return Spacing{*dx, *dy};
}

// The typed step is one 16-bit integer; 0 keeps the step as it was. A step whose spacing the grid
// cannot walk is refused with a beep and asked for again. The question keeps to row 25: a line
// end there would scroll the drawing up under the grid.
void askGridStep(Program& p) {
  SessionState& s = p.state;
  for (;;) {
    clearPromptArea(p);
    const int16_t typed = cint(readNumberInRow(p.machine, "grid step", ItemKind::Integer));
    const float step = typed != 0 ? typed : s.gridStep;
    if (gridSpacing(s, step)) {
      s.gridStep = step;
      return;
    }
    beep(p.machine);
  }
}

// The walk of a counted loop: on while the position is not past the end in the step's direction,
// so a negative spacing walks nothing from 1 up to the last column.
bool notPast(int at, int end, int step) { return step > 0 ? at <= end : at >= end; }

// --- the screen for the grid ---

constexpr int rowWords = 10;  // 640 bits of a screen row
using RowBits = std::array<uint64_t, rowWords>;

// The screen captured whole, and for every row the pixels that are not colour 0, each at its
// first bit: a neighbour one pixel to the left or right is then a shift by a pixel's bits.
struct GridScreen {
  ScreenCopy copy;
  std::array<RowBits, 200> lit{};

  int bits() const { return copy.bitsPerPixel; }
};

GridScreen captureGridScreen(Machine& m) {
  GridScreen screen{captureScreen(m)};
  for (int y = 0; y <= lastRow; ++y)
    for (int k = 0; k < rowWords; ++k) {
      const uint64_t word = loadRowWord(screen.copy.row(y) + 8 * k);
      screen.lit[y][k] = screen.bits() == 1 ? word : (word | word << 1) & 0xAAAAAAAAAAAAAAAAull;
    }
  return screen;
}

// The row moved one pixel toward its end, and toward its start.
RowBits movedRight(const RowBits& row, int bits) {
  RowBits moved{};
  for (int k = 0; k < rowWords; ++k)
    moved[k] = row[k] >> bits | (k > 0 ? row[k - 1] << (64 - bits) : 0);
  return moved;
}

RowBits movedLeft(const RowBits& row, int bits) {
  RowBits moved{};
  for (int k = 0; k < rowWords; ++k)
    moved[k] = row[k] << bits | (k + 1 < rowWords ? row[k + 1] >> (64 - bits) : 0);
  return moved;
}

bool litAt(const GridScreen& screen, int x, int y) {
  const int bit = x * screen.bits();
  return (screen.lit[y][bit / 64] >> (63 - bit % 64) & 1) != 0;
}

// A point outside the screen reads as -1, so a dot on the last column or the last row is never set.
bool blankAround(const GridScreen& screen, int width, int x, int y) {
  if (x + 1 >= width || y + 1 > lastRow) return false;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if ((dx != 0 || dy != 0) && litAt(screen, x + dx, y + dy)) return false;
  return true;
}

// The dots of a row, at their first bits, in colour `value`.
void setDots(GridScreen& screen, int y, const RowBits& dots, uint8_t value) {
  const uint64_t colour = screen.bits() == 1 ? (value ? ~0ull : 0) : 0x5555555555555555ull * value;
  for (int k = 0; k < rowWords; ++k) {
    if (dots[k] == 0) continue;
    const uint64_t pixels = screen.bits() == 1 ? dots[k] : dots[k] | dots[k] >> 1;
    const uint64_t word = loadRowWord(screen.copy.row(y) + 8 * k);
    storeRowWord(screen.copy.row(y) + 8 * k, (word & ~pixels) | (colour & pixels));
    screen.lit[y][k] = value != 0 ? screen.lit[y][k] | dots[k] : screen.lit[y][k] & ~dots[k];
  }
}

// The first bit of pixel x.
void addPixel(RowBits& row, int bits, int x) {
  const int bit = x * bits;
  row[bit / 64] |= 1ull << (63 - bit % 64);
}

struct GridWalk {
  int lastColumn, dx, dy, width;
  uint8_t value;
};

// Dots at least two pixels apart never touch one another, so each candidate row takes all its
// dots at once: a dot is set where neither the rows above and below nor the row itself have a lit
// pixel beside it. The last column and the last row, whose neighbours lie partly off the screen,
// have no candidates.
void layApartDots(GridScreen& screen, const GridWalk& walk) {
  RowBits candidates{};
  for (int x = 1; notPast(x, std::min(walk.lastColumn, walk.width - 2), walk.dx); x += walk.dx)
    addPixel(candidates, screen.bits(), x);
  for (int y = 1; notPast(y, lastRow - 1, walk.dy); y += walk.dy) {
    RowBits around{}, dots{};
    for (int k = 0; k < rowWords; ++k) around[k] = screen.lit[y - 1][k] | screen.lit[y + 1][k];
    const RowBits aroundLeft = movedRight(around, screen.bits());
    const RowBits aroundRight = movedLeft(around, screen.bits());
    const RowBits left = movedRight(screen.lit[y], screen.bits());
    const RowBits right = movedLeft(screen.lit[y], screen.bits());
    for (int k = 0; k < rowWords; ++k)
      dots[k] = candidates[k] & ~(around[k] | aroundLeft[k] | aroundRight[k] | left[k] | right[k]);
    setDots(screen, y, dots, walk.value);
  }
}

// With a spacing of one pixel a dot touches the next candidates: the candidates are taken one by
// one, column after column, each seeing the dots set before it.
void layTouchingDots(GridScreen& screen, const GridWalk& walk) {
  for (int x = 1; notPast(x, walk.lastColumn, walk.dx); x += walk.dx)
    for (int y = 1; notPast(y, lastRow, walk.dy); y += walk.dy)
      if (blankAround(screen, walk.width, x, y)) {
        RowBits dot{};
        addPixel(dot, screen.bits(), x);
        setDots(screen, y, dot, walk.value);
      }
}

// Whether the grid sets any dot: a colour that setPixel refuses fails at the first one.
bool anyDot(const GridScreen& screen, const GridWalk& walk, int16_t& firstX, int16_t& firstY) {
  for (int x = 1; notPast(x, walk.lastColumn, walk.dx); x += walk.dx)
    for (int y = 1; notPast(y, lastRow, walk.dy); y += walk.dy)
      if (blankAround(screen, walk.width, x, y)) {
        firstX = static_cast<int16_t>(x);
        firstY = static_cast<int16_t>(y);
        return true;
      }
  return false;
}

}  // namespace

// The positions are counted past 16 bits, so that a spacing wider than the screen ends the walk
// instead of overflowing. The dots are set in a copy of the screen, put back whole.
void layGrid(Program& p) {
  SessionState& s = p.state;
  const auto spacing = gridSpacing(s, s.gridStep);
  assert(spacing);
  Machine& m = p.machine;
  GridScreen screen = captureGridScreen(m);
  const int16_t colour = s.currentColour;
  GridWalk walk{320 * s.screenMode - 1, spacing->dx, spacing->dy, screenWidth(m.display), 0};
  if (colour < 0 || colour > 3) {
    int16_t x = 0, y = 0;
    if (anyDot(screen, walk, x, y)) setPixel(m, x, y, colour);
    return;
  }
  walk.value = static_cast<uint8_t>(colour & ((1 << screen.bits()) - 1));
  if (walk.dx == 1 || walk.dy == 1) layTouchingDots(screen, walk);
  else layApartDots(screen, walk);
  putScreen(m, screen.copy);
}

// Byte-wide strips, all of them side by side: one capture of the whole drawing area inverts as a
// whole.
void invertDrawingArea(Program& p) {
  SessionState& s = p.state;
  const int16_t lastColumn = static_cast<int16_t>(320 * s.screenMode - 1);
  std::vector<int16_t> area(2 + 80 * (lastDrawingRow + 1) / 2);
  captureBlock(p.machine, 0, 0, lastColumn, lastDrawingRow, area);
  putBlock(p.machine, 0, 0, area, PutMode::Preset);
}

// Whether any step that can be typed gives a spacing the grid can walk. With a scale too small
// or too large for every step the question could never be answered: it is not asked.
bool someStepWalks(const SessionState& s) {
  for (int16_t step = 1; step < INT16_MAX; ++step)
    if (gridSpacing(s, step)) return true;
  return false;
}

void gridDots(Program& p) {
  if (someStepWalks(p.state)) {
    askGridStep(p);
    layGrid(p);
  } else {
    beep(p.machine);
  }
  resumeAt(ResumePoint::confirmResult);
}

void reverseVideo(Program& p) {
  hideCursor(p);
  invertDrawingArea(p);
  resumeAt(ResumePoint::confirmResult);
}
