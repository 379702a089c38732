// Pictures far larger than the screen convert in little memory: a gigapixel PNG and a
// 48-megapixel JPEG, made here row by row, each run of `merigraf convert` measured by its peak
// resident set. Each picture is of four quarters, black and white, so the screen shows where
// every part of it went.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../unit/picture_files.h"
#include "scenario.h"

namespace {

// The most memory a conversion may take.
constexpr long mostKilobytes = 64 * 1024;

struct MeasuredRun {
  int status;
  long peakKilobytes;
  std::string errors;
};

MeasuredRun measuredConvert(const Scenario& scenario, const std::string& args) {
  const std::string command = "cd '" + scenario.work.string() + "' && " + MERIGRAF_PEAK_MEMORY + " peak.txt " +
                              MERIGRAF_BINARY + " convert " + args + " 2>errors.txt";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::atol(scenario.read("peak.txt").c_str()),
          scenario.read("errors.txt")};
}

// Colour 3 where the picture is white, the top right and bottom left quarters.
int quarterColour(int x, int y, int left, int top, int width, int height) {
  if (x < left || x >= left + width || y < top || y >= top + height) return 0;
  return (x - left < width / 2) != (y - top < height / 2) ? 3 : 0;
}

// Every pixel of the screen as the quarters put it, but those within `margin` of where the
// quarters meet, which a JPEG's compression blurs.
void expectQuarters(const std::string& dump, int left, int width, int margin) {
  int wrong = 0, checked = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int dx = x - left - width / 2, dy = y - 100;
      if ((dx >= -margin && dx < margin) || (dy >= -margin && dy < margin)) continue;
      ++checked;
      if (dumpPixel(dump, 1, x, y) != quarterColour(x, y, left, 0, width, 200)) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "of " << checked;
}

// 32 768 x 32 768 pixels of one bit each: the square fills the screen's height, 240 pixels wide.
TEST(LargePictures, AGigapixelPngConvertsInLittleMemory) {
  Scenario scenario;
  constexpr int side = 32768;
  std::vector<uint8_t> top(side / 8, 0), bottom(side / 8, 0);
  std::fill(top.begin() + side / 16, top.end(), 0xFF);
  std::fill(bottom.begin(), bottom.begin() + side / 16, 0xFF);
  writePngRows(scenario.work / "huge.png", {side, side, 1, PNG_COLOR_TYPE_GRAY}, [&](int y, uint8_t* row) {
    std::copy(top.begin(), top.end(), row);
    if (y >= side / 2) std::copy(bottom.begin(), bottom.end(), row);
  });
  const MeasuredRun run = measuredConvert(scenario, "huge.png huge.scn");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_LE(run.peakKilobytes, mostKilobytes);
  expectQuarters(scenario.read("huge.scn").substr(7), 40, 240, 0);
  std::cout << "gigapixel PNG: peak " << run.peakKilobytes << " KB\n";
}

// 8000 x 6000 pixels, the shape of the screen on the monitor, as a phone makes them.
TEST(LargePictures, A48MegapixelJpegConvertsInLittleMemory) {
  Scenario scenario;
  constexpr int width = 8000, height = 6000;
  writeJpegRows(scenario.work / "phone.jpg", {width, height, 90}, [&](int y, uint8_t* row) {
    for (int x = 0; x < width; ++x) std::fill_n(row + 3 * x, 3, (x < width / 2) != (y < height / 2) ? 255 : 0);
  });
  const MeasuredRun run = measuredConvert(scenario, "phone.jpg phone.scn");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_LE(run.peakKilobytes, mostKilobytes);
  expectQuarters(scenario.read("phone.scn").substr(7), 0, 320, 2);
  std::cout << "48-megapixel JPEG: peak " << run.peakKilobytes << " KB\n";
}

}  // namespace
