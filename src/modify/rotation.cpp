// Turning and scaling. The pixel list runs from word 10000 of figureBlock downward and stores
// each row number once, before the row's pixels, so a long figure costs the held block from its
// end rather than a store of its own. Positions are single-precision and rounded as the machine
// rounds, in the order written here: the rounding decides where every pixel lands.
#include "modify/rotation.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "session/cursor_image.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr int listTop = 10000;
constexpr int allColoursWord = 10001;  // nonzero: the list holds colours 1 to 3
constexpr int16_t lowestEntry = 2;      // a pass ends when the list goes below it
constexpr int16_t nextColourEntry = 800;

// --- the pixel list ---

void store(SessionState& s, int16_t value) {
  s.figureBlock[s.turn.pixelListNext] = value;
  --s.turn.pixelListNext;
}

int16_t rowEntry(int y) { return static_cast<int16_t>(-(y + 1)); }

// One colour's pass over the rectangle; false when the list filled up and ended it. The pixel
// stored last is then not erased. The erase colour is rounded at the first pixel erased, so an
// erase colour out of range fails only where something is erased.
bool scanColour(Program& p, bool removeOld) {
  SessionState& s = p.state;
  const int left = cint(s.anchorX), right = cint(s.farCornerX);
  const int top = cint(s.anchorY), bottom = cint(s.farCornerY);
  std::optional<int16_t> erase;
  for (int y = top; y <= bottom; ++y) {
    bool rowStored = false;
    for (int x = left; x <= right; ++x) {
      const auto px = static_cast<int16_t>(x), py = static_cast<int16_t>(y);
      if (getPixel(p.machine, px, py) != s.currentColour) continue;
      if (!rowStored) store(s, rowEntry(y));
      rowStored = true;
      store(s, px);
      if (s.turn.pixelListNext < lowestEntry) return false;
      if (!removeOld) continue;
      if (!erase) erase = cint(s.eraseColour);
      setPixel(p.machine, px, py, *erase);
    }
  }
  return true;
}

// A list that runs the walk in all colours starts at colour 1.
void startWalkColour(SessionState& s) {
  if (s.figureBlock[allColoursWord] != 0) s.currentColour = 1;
}

// A computed position that no 16-bit integer holds lies far off the screen: it is not drawn.
bool screenPosition(float value, int16_t& position) {
  if (!(value > -32768.5f && value < 32767.5f)) return false;
  position = cint(value);
  return true;
}

void plot(Program& p, float x, float y) {
  int16_t px = 0, py = 0;
  if (screenPosition(x, px) && screenPosition(y, py)) setPixel(p.machine, px, py, p.state.currentColour);
}

// One copy turned by theta about the pivot. Vertical distances are taken in pixel widths: times
// the screen ratio before the turn and divided by it after.
void drawTurnStep(Program& p, float theta) {
  SessionState& s = p.state;
  const float c = std::cos(theta), sn = std::sin(theta);
  const float q = s.mods.pivotY * s.screenRatio;
  float rowC = 0, rowS = 0;
  for (int i = listTop; i > s.turn.pixelListNext; --i) {
    const int16_t v = s.figureBlock[i];
    if (v == nextColourEntry) {
      ++s.currentColour;
    } else if (v < 0) {
      const float d = (static_cast<float>(-v - 1) - s.mods.pivotY) * s.screenRatio;
      rowC = c * d;
      rowS = sn * d;
    } else {
      const float e = v - s.mods.pivotX;
      plot(p, c * e + s.mods.pivotX - rowS, divideReal(sn * e + q + rowC, s.screenRatio));
    }
  }
}

// --- the questions ---

// Any key but "y" and "n" asks again.
bool askRemoveOld(Program& p) {
  SessionState& s = p.state;
  for (;;) {
    clearPromptArea(p);
    printText(p.machine, "Remove old position?");
    s.keyText = waitKey(p.machine);
    if (s.keyText == "y" || s.keyText == "n") return s.keyText == "y";
  }
}

float askNumber(Program& p, std::string_view prompt) {
  clearPromptArea(p);
  return static_cast<float>(readNumberInRow(p.machine, prompt));
}

// Asks the steps and the angle in degrees; returns the angle.
float askStepsAndAngle(Program& p) {
  p.state.rotationSteps = askNumber(p, "Steps");
  return askNumber(p, "angle(deg.)");
}

// Returns the angle step in radians.
float startTurn(Program& p, float angle) {
  SessionState& s = p.state;
  clearPromptArea(p);
  printText(p.machine, "ROTATING" + s.busySuffix);
  s.turn.repeatReady = 1;
  return angle * 3.141593f / 180;
}

[[noreturn]] void endTurn(Program& p) {
  p.state.mods.allColours = 0;
  resumeAt(ResumePoint::confirmResult);
}

}  // namespace

void scanFigure(Program& p, bool removeOld) {
  SessionState& s = p.state;
  s.turn.pixelListNext = listTop;
  const int16_t heldWords = figureWords(s);
  if (s.mods.allColours != 0) {
    if (s.screenMode == 1) s.currentColour = 1;
    else s.mods.allColours = 0;
  }
  s.figureBlock[allColoursWord] = s.mods.allColours;
  // A full list ends the whole scan: the entries of a further colour would not fit.
  while (scanColour(p, removeOld) && s.mods.allColours != 0 && s.currentColour < 3) {
    ++s.currentColour;
    store(s, nextColourEntry);
  }
  if (heldWords > s.turn.pixelListNext) {
    s.copy.copyState = CopyState::empty;
    s.copy.savedCopyState = CopyState::empty;
  }
  startWalkColour(s);
}

// A count that single precision can no longer raise by one would draw its last copy for ever:
// the turn ends there.
void drawTurn(Program& p, float angleStep) {
  SessionState& s = p.state;
  for (float k = 1; k <= s.rotationSteps; k += 1) {
    locateText(p.machine, 25, static_cast<int16_t>(s.promptColumn + 24));
    printNumber(p.machine, k);
    drawTurnStep(p, k * angleStep);
    startWalkColour(s);
    if (pollKey(p.machine) == "\x1b" || k + 1 == k) return;
  }
}

void drawScaled(Program& p, float factor) {
  SessionState& s = p.state;
  float y = 0;
  for (int i = listTop; i > s.turn.pixelListNext; --i) {
    const int16_t v = s.figureBlock[i];
    if (v == nextColourEntry) {
      ++s.currentColour;
    } else if (v < 0) {
      y = divideReal(static_cast<float>(-v - 1) - s.mods.pivotY, factor) + s.mods.pivotY;
    } else {
      plot(p, divideReal(v - s.mods.pivotX, factor) + s.mods.pivotX, y);
    }
  }
}

void turnSetup(Program& p) {
  const bool removeOld = askRemoveOld(p);
  const float angleStep = startTurn(p, askStepsAndAngle(p));
  scanFigure(p, removeOld);
  drawTurn(p, angleStep);
  endTurn(p);
}

void repeatTurn(Program& p) {
  const float angleStep = startTurn(p, askStepsAndAngle(p));
  startWalkColour(p.state);
  drawTurn(p, angleStep);
  endTurn(p);
}

// The top-left square of the screen, a quarter turn clockwise about its centre, in all colours.
// The whole screen is cleared before the turned square is drawn.
void quarterTurn(Program& p) {
  SessionState& s = p.state;
  s.rotationSteps = 1;
  s.anchorX = 0;
  s.anchorY = 0;
  s.farCornerX = 199 * s.screenRatio;
  s.farCornerY = 191;
  s.mods.allColours = 1;
  s.mods.pivotX = 0.5f * s.farCornerX;
  s.mods.pivotY = 99.5f;
  hideCursor(p);
  const float angleStep = startTurn(p, 90);
  scanFigure(p, false);
  clearScreen(p.machine);
  drawTurn(p, angleStep);
  s.mods.allColours = 0;
  saveBottomRow(p);
  resumeAt(ResumePoint::confirmResult);
}

void scaleSetup(Program& p) {
  const float factor = askNumber(p, "Enter scale factor");
  scanFigure(p, true);
  drawScaled(p, factor);
  endTurn(p);
}
