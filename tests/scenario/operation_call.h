// One operation of the program called in this process on a started program, with the answers it
// asks for typed from a key script, and the screen read back as pixels to compare with what the
// operation should have made of it.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <vector>

#include "../unit/test_support.h"
#include "platform/display.h"
#include "session/session_state.h"

// Runs the operation and returns the resume point at which it hands control back.
inline ResumePoint callOperation(Program& p, void (*operation)(Program&), std::string_view keys) {
  feed(p.machine, keys);
  try {
    operation(p);
  } catch (const Resume& resume) {
    return resume.point;
  }
  throw std::logic_error("the operation returned instead of resuming the command loop");
}

// Every pixel of the screen, row by row.
struct Screen {
  int width = 0;
  std::vector<int> pixels;

  int& at(int x, int y) { return pixels[y * width + x]; }
  int at(int x, int y) const { return pixels[y * width + x]; }
  bool operator==(const Screen&) const = default;
};

constexpr int drawingRows = 192;

// Equal screens, or the first pixel that differs.
inline ::testing::AssertionResult sameScreen(const Screen& actual, const Screen& expected) {
  if (actual.width != expected.width || actual.pixels.size() != expected.pixels.size())
    return ::testing::AssertionFailure() << "the screens differ in size";
  for (size_t i = 0; i < actual.pixels.size(); ++i)
    if (actual.pixels[i] != expected.pixels[i])
      return ::testing::AssertionFailure()
             << "pixel (" << i % actual.width << "," << i / actual.width << ") is "
             << actual.pixels[i] << ", expected " << expected.pixels[i];
  return ::testing::AssertionSuccess();
}

// Rows 0 to rows - 1 of the screen: all of it, or the drawing area above the text of row 25.
inline Screen screenOf(const Machine& m, int rows = 200) {
  Screen screen{screenWidth(m.display), {}};
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < screen.width; ++x)
      screen.pixels.push_back(getPixel(m, static_cast<int16_t>(x), static_cast<int16_t>(y)));
  return screen;
}

// A picture in every colour of the mode, different in every row and column, so that a pixel out of
// place shows.
inline void drawPattern(Machine& m) {
  const int colours = m.display.mode == 1 ? 4 : 2;
  const int16_t width = screenWidth(m.display);
  for (int16_t y = 0; y < 200; ++y)
    for (int16_t x = 0; x < width; ++x)
      setPixel(m, x, y, static_cast<int16_t>((x * 7 + y * 3 + x * y / 5) % colours));
}
