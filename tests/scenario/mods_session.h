// What the sessions of the modification menu share: a program in the 320-pixel mode with a
// screen ratio of 1 and speed 1, so that every cursor key moves one pixel, with a drawing made by
// the test and kept as the page, and the keys that walk the cursor.
#pragma once

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "platform/display.h"
#include "../unit/pixel_sets.h"
#include "program_run.h"


struct ModsSession {
  Scenario scenario;
  ProgramRun run{scenario};

  // The cursor starts at (100, 100).
  explicit ModsSession(const Pixels& drawing = {}) {
    run.start("n");
    SessionState& s = run.state();
    s.screenRatio = 1;
    s.stepY = 1;
    s.cursorX = s.newCursorX = 100;
    s.cursorY = s.newCursorY = 100;
    for (const auto& [x, y, colour] : drawing)
      setPixel(run.machine(), int16_t(x), int16_t(y), int16_t(colour));
    run.more("k");
  }

  std::string row25() const {
    std::istringstream rows(run.text());
    std::string row;
    for (int i = 0; i < 25; ++i) std::getline(rows, row);
    return row;
  }

  // The drawing area, rows 0 to 191.
  Pixels drawing() const {
    Pixels lit;
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < 320; ++x)
        if (const int colour = getPixel(run.program->machine, int16_t(x), int16_t(y)); colour != 0)
          lit.insert({x, y, colour});
    return lit;
  }
};

// The cursor keys that move the cursor by (dx, dy).
inline std::string moves(int dx, int dy) {
  std::string keys;
  if (dx != 0) keys += "{" + std::string(dx > 0 ? "Right" : "Left") + "*" + std::to_string(std::abs(dx)) + "} ";
  if (dy != 0) keys += "{" + std::string(dy > 0 ? "Down" : "Up") + "*" + std::to_string(std::abs(dy)) + "} ";
  return keys;
}

// F1 and the answer, then the rectangle from the pivot at the cursor: its first corner at
// `first` and its far corner at `far`, both relative to the pivot.
inline std::string markedFigure(const std::string& answer, int firstX, int firstY, int farX, int farY) {
  return "{F1} " + answer + " " + moves(firstX, firstY) + "{Enter} " +
         moves(farX - firstX, farY - firstY) + "{Enter} ";
}
