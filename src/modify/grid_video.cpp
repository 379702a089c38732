// The dot grid and the reverse video.
#include "modify/grid_video.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>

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

// A point outside the screen reads as -1, so a dot on the last column or the last row is never set.
bool blankAround(const Machine& m, int16_t x, int16_t y) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if ((dx != 0 || dy != 0) &&
          getPixel(m, static_cast<int16_t>(x + dx), static_cast<int16_t>(y + dy)) != 0)
        return false;
  return true;
}

// The walk of a counted loop: on while the position is not past the end in the step's direction,
// so a negative spacing walks nothing from 1 up to the last column.
bool notPast(int at, int end, int step) { return step > 0 ? at <= end : at >= end; }

}  // namespace

// The positions are counted past 16 bits, so that a spacing wider than the screen ends the walk
// instead of overflowing.
void layGrid(Program& p) {
  SessionState& s = p.state;
  const auto spacing = gridSpacing(s, s.gridStep);
  assert(spacing);
  const int lastColumn = 320 * s.screenMode - 1;
  for (int x = 1; notPast(x, lastColumn, spacing->dx); x += spacing->dx)
    for (int y = 1; notPast(y, lastRow, spacing->dy); y += spacing->dy)
      if (blankAround(p.machine, static_cast<int16_t>(x), static_cast<int16_t>(y)))
        setPixel(p.machine, static_cast<int16_t>(x), static_cast<int16_t>(y), s.currentColour);
}

// Byte-wide strips: a strip of screen memory inverts as a whole.
void invertDrawingArea(Program& p) {
  SessionState& s = p.state;
  const int16_t strip = s.screenMode == 1 ? 4 : 8;
  const int16_t lastColumn = static_cast<int16_t>(320 * s.screenMode - 1);
  for (int16_t x = 0; x <= lastColumn; x = static_cast<int16_t>(x + strip)) {
    captureBlock(p.machine, x, 0, static_cast<int16_t>(x + strip - 1), lastDrawingRow,
                 s.lineBlock);
    putBlock(p.machine, x, 0, s.lineBlock, PutMode::Preset);
  }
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
