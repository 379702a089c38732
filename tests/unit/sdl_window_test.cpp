// Where the window puts the 640 x 200 picture: at 4:3, at a whole multiple of 640 x 480 where the
// window holds one, else as large as fits, and always centred.
#include "frontend/sdl_window.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct AreaCase {
  const char* what;
  int outputWidth, outputHeight;
  PictureArea expected;
};

TEST(PictureArea, KeepsFourToThreeAtWholeScalesAndCentres) {
  const std::array cases{
      AreaCase{"the first window", 640, 480, {0, 0, 640, 480}},
      AreaCase{"just short of twice", 1279, 960, {319, 240, 640, 480}},
      AreaCase{"twice with room to spare", 1300, 1000, {10, 20, 1280, 960}},
      AreaCase{"a wide full screen", 1920, 1080, {320, 60, 1280, 960}},
      AreaCase{"a large full screen", 2560, 1440, {320, 0, 1920, 1440}},
      AreaCase{"low and wide, below one", 700, 300, {150, 0, 400, 300}},
      AreaCase{"narrow and tall, below one", 320, 400, {0, 80, 320, 240}},
  };
  for (const AreaCase& c : cases) {
    const PictureArea area = pictureArea(c.outputWidth, c.outputHeight);
    EXPECT_EQ(area.x, c.expected.x) << c.what;
    EXPECT_EQ(area.y, c.expected.y) << c.what;
    EXPECT_EQ(area.width, c.expected.width) << c.what;
    EXPECT_EQ(area.height, c.expected.height) << c.what;
  }
}

}  // namespace
