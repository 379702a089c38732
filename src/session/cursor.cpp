// Cursor moves. Positions wrap around the drawing area (rows 0..191, columns 0..318 or 0..638)
// instead of stopping at its edges. A user unit across is `scale` pixels; a pixel row is
// `screenRatio` pixel columns high, which the status line and the distance take into account.
#include "session/cursor.h"

#include <cmath>
#include <string>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "session/cursor_image.h"
#include "session/function_table.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr float lowestRow = 191;

float rightmostColumn(const SessionState& s) { return static_cast<float>(320 * s.screenMode - 2); }

// The comparisons are made on the values as they are: a row of 191.4 wraps to 0.
void wrapPoint(const SessionState& s, float& x, float& y) {
  if (y > lowestRow) y = 0;
  if (y < 0) y = lowestRow;
  if (x > rightmostColumn(s)) x = 0;
  if (x < 0) x = rightmostColumn(s);
}

// A units name longer than the row is cut at its end: printed on, it would scroll the drawing.
void writeStatusPosition(Program& p) {
  SessionState& s = p.state;
  locateText(p.machine, 25, 1);
  printFormatted(p.machine, s.statusFormat, divideReal(s.newCursorX, s.scale));
  printFormatted(p.machine, s.statusFormat,
                 divideReal(s.newCursorY * s.screenRatio, s.scale) + s.yOffset);
  printInRow(p.machine, s.unitsName);
}

void writeDistance(Program& p) {
  SessionState& s = p.state;
  const float dx = s.newCursorX - s.markX;
  const float dy = (s.newCursorY - s.markY) * s.screenRatio;
  const int16_t d = cint(std::sqrt(dx * dx + dy * dy));
  locateText(p.machine, 25, 15);
  printFormatted(p.machine, s.statusFormat, divideReal(d, s.scale));
}

void commit(Program& p) {
  SessionState& s = p.state;
  s.cursorX = s.newCursorX;
  s.cursorY = s.newCursorY;
  s.anchorX = s.newAnchorX;
  s.anchorY = s.newAnchorY;
}

// Nearly every cursor key comes from the command loop's own look for a key, which its handler
// ends by returning: the loop starts its next look at once. Only a key taken anywhere else
// goes back to polling by the resume, abandoning what was waiting for it.
void backToPolling(Program& p) {
  if (!canEndPoll(p.machine)) resumeAt(ResumePoint::pollKeys);
  endPoll(p.machine);
}

// The old box is drawn over in the erase colour, the new one in the drawing colour.
void moveRubberBox(Program& p) {
  SessionState& s = p.state;
  drawBox(p.machine, cint(s.anchorX), cint(s.anchorY), s.cursorX, cint(s.cursorY),
          cint(s.eraseColour));
  drawBox(p.machine, cint(s.newAnchorX), cint(s.newAnchorY), s.newCursorX, cint(s.newCursorY),
          s.currentColour);
}

void sharedTail(Program& p) {
  SessionState& s = p.state;
  writeDistance(p);
  if (s.cursorAction == CursorAction::rubberBox) {
    moveRubberBox(p);
  } else if (const CursorMove* move = cursorMoveOf(s.cursorAction)) {
    move->move(p);
  } else {
    hideCursor(p);
    s.cursorX = s.newCursorX;
    s.cursorY = s.newCursorY;
    showCursor(p);
  }
  commit(p);
}

void placeCursor(Program& p) {
  SessionState& s = p.state;
  float x = s.newCursorX;
  wrapPoint(s, x, s.newCursorY);
  s.newCursorX = static_cast<int16_t>(x);
  writeStatusPosition(p);
  sharedTail(p);
}

void stepCursor(Program& p, float dx, float dy) {
  SessionState& s = p.state;
  trapAllKeys(p.machine, TrapState::Stop);
  s.newCursorX = cint(s.cursorX + dx);
  s.newCursorY = s.cursorY + dy;
  placeCursor(p);
  backToPolling(p);
}

}  // namespace

void cursorUp(Program& p) { stepCursor(p, 0, -p.state.stepY); }
void cursorDown(Program& p) { stepCursor(p, 0, p.state.stepY); }
void cursorLeft(Program& p) { stepCursor(p, -p.state.stepX, 0); }
void cursorRight(Program& p) { stepCursor(p, p.state.stepX, 0); }

void moveCursor(Program& p) {
  placeCursor(p);
  resumeAt(ResumePoint::pollKeys);
}

void moveAnchor(Program& p) {
  SessionState& s = p.state;
  wrapPoint(s, s.newAnchorX, s.newAnchorY);
  sharedTail(p);
  resumeAt(ResumePoint::pollKeys);
}

void jumpCursor(Program& p) {
  SessionState& s = p.state;
  hideCursor(p);
  s.cursorX = s.newCursorX;
  s.cursorY = s.newCursorY;
  showCursor(p);
  commit(p);
  resumeAt(ResumePoint::pollKeys);
}

void speedKey(Program& p) {
  SessionState& s = p.state;
  s.stepX = s.stepX == 1 ? 8 : 1;
  updateStepY(p);
}

void updateStepY(Program& p) {
  p.state.stepY = divideReal(p.state.stepX, p.state.screenRatio);
  showSpeed(p);
}

void showSpeed(Program& p) {
  locateText(p.machine, 25, 36);
  printFormatted(p.machine, "##", p.state.stepX);
}

// The status numbers get as many decimals as the screen width in whole units leaves room for
// in six columns. The count stops at five digits, which leave none: a scale so small that the
// width overflows to infinity would otherwise be counted for ever.
void updateStatusFormat(Program& p) {
  static constexpr const char* formatOfDigits[] = {"", "##.###", "###.##", "####.#", "#####."};
  SessionState& s = p.state;
  const double width = integerPart(divideReal(static_cast<float>(320 * s.screenMode), s.scale));
  int digits = 1;
  for (double rest = std::abs(width); rest >= 10 && digits < 5; rest = std::floor(rest / 10)) ++digits;
  s.statusFormat = digits >= 5 ? "######" : formatOfDigits[digits];
}

void orderCorners(Program& p) {
  SessionState& s = p.state;
  s.farCornerY = s.cursorY;
  s.farCornerX = s.cursorX;
  if (s.anchorY > s.farCornerY) std::swap(s.anchorY, s.farCornerY);
  if (s.anchorX > s.farCornerX) std::swap(s.anchorX, s.farCornerX);
}

// The cursor image goes before the box comes: the box paints over the pixels under it, and an
// image taken off them later would leave its own colours in the drawing.
void startRubberBox(Program& p) {
  SessionState& s = p.state;
  hideCursor(p);
  s.cursorAction = CursorAction::rubberBox;
  s.anchorX = s.cursorX;
  s.anchorY = s.cursorY;
  clearPromptArea(p);
  printText(p.machine, s.boxPrompt);
}

const FunctionRow speedRow{.key = 9, .label = "speed", .keyHandler = speedKey};
