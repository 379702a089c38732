// A screen to print in the program's own run: the program started in either mode, and every
// pixel of the screen in a colour of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/display.h"
#include "program_run.h"
#include "scenario.h"
#include "session/cursor_image.h"

// The program started in the 4-colour mode (1) or the 2-colour mode (2) of the defaults file.
inline void startIn(const Scenario& scenario, ProgramRun& run, int mode) {
  if (mode == 2) scenario.setDefault(1, "\"h\"");
  run.start("n");
  ASSERT_EQ(run.state().screenMode, mode);
}

// Every pixel of the screen in a colour of its own choosing, the bottom text row included, and
// the cursor image off the screen so that the screen is the picture printed.
inline std::vector<int16_t> drawTestPicture(ProgramRun& run, unsigned seed) {
  Machine& m = run.machine();
  const int mode = run.state().screenMode;
  hideCursor(*run.program);
  std::mt19937 random(seed);
  const int width = 320 * mode, colours = 4 / mode;
  std::vector<int16_t> colour(size_t(width) * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < width; ++x) {
      colour[y * width + x] = static_cast<int16_t>(random() % colours);
      setPixel(m, static_cast<int16_t>(x), static_cast<int16_t>(y), colour[y * width + x]);
    }
  captureBlock(m, 0, 192, static_cast<int16_t>(width - 1), 199, run.state().rowBlock);
  return colour;
}

