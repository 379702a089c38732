// Where the window puts the 640 x 200 picture, for each way of scaling it: sharp at 4:3 with every
// pixel row equally tall, integer at whole factors near 4:3, smooth as large as fits at 4:3; each
// as large as fits when the window is too small for its own way, and always centred. The first
// window is never larger than the desktop's usable area.
#include "frontend/sdl_window.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct AreaCase {
  const char* what;
  Scaling scaling;
  int outputWidth, outputHeight;
  PictureArea expected;
};

TEST(PictureArea, KeepsTheShapeOfEachScalingAndCentres) {
  const std::array cases{
      AreaCase{"sharp: two rows a pixel row", Scaling::Sharp, 640, 480, {53, 40, 533, 400}},
      AreaCase{"sharp: just short of five", Scaling::Sharp, 1279, 960, {106, 80, 1067, 800}},
      AreaCase{"sharp: a wide full screen", Scaling::Sharp, 1920, 1080, {293, 40, 1333, 1000}},
      AreaCase{"sharp: 5 x 6 for each 320-mode pixel", Scaling::Sharp, 1600, 1200, {0, 0, 1600, 1200}},
      AreaCase{"sharp: the first window on 1920 x 1200", Scaling::Sharp, 1333, 1000, {0, 0, 1333, 1000}},
      AreaCase{"sharp: one short of five", Scaling::Sharp, 1332, 1000, {132, 100, 1067, 800}},
      AreaCase{"sharp: a large full screen", Scaling::Sharp, 2560, 1440, {346, 20, 1867, 1400}},
      AreaCase{"sharp: low and wide", Scaling::Sharp, 700, 300, {216, 50, 267, 200}},
      AreaCase{"sharp: narrow and tall", Scaling::Sharp, 320, 400, {26, 100, 267, 200}},
      AreaCase{"sharp: below one row a row", Scaling::Sharp, 250, 190, {0, 1, 250, 187}},
      AreaCase{"integer: one across, two down", Scaling::Integer, 640, 480, {0, 40, 640, 400}},
      AreaCase{"integer: two across, five down", Scaling::Integer, 1300, 1000, {10, 0, 1280, 1000}},
      AreaCase{"integer: three across is too tall", Scaling::Integer, 1920, 1080, {320, 40, 1280, 1000}},
      AreaCase{"integer: 4:3 exactly", Scaling::Integer, 3200, 2400, {0, 0, 3200, 2400}},
      AreaCase{"integer: three across, three down where four do not fit", Scaling::Integer, 1000, 700, {20, 50, 960, 600}},
      AreaCase{"integer: three across, four down", Scaling::Integer, 1000, 800, {20, 0, 960, 800}},
      AreaCase{"integer: four across, four down", Scaling::Integer, 1280, 999, {0, 99, 1280, 800}},
      AreaCase{"integer: five across, six down", Scaling::Integer, 1600, 1200, {0, 0, 1600, 1200}},
      AreaCase{"integer: below two across", Scaling::Integer, 600, 500, {0, 25, 600, 450}},
      AreaCase{"smooth: a wide full screen", Scaling::Smooth, 1920, 1080, {240, 0, 1440, 1080}},
      AreaCase{"smooth: low and wide", Scaling::Smooth, 700, 300, {150, 0, 400, 300}},
      AreaCase{"smooth: narrow and tall", Scaling::Smooth, 320, 400, {0, 80, 320, 240}},
  };
  for (const AreaCase& c : cases) {
    const PictureArea area = pictureArea(c.outputWidth, c.outputHeight, c.scaling);
    EXPECT_EQ(area.x, c.expected.x) << c.what;
    EXPECT_EQ(area.y, c.expected.y) << c.what;
    EXPECT_EQ(area.width, c.expected.width) << c.what;
    EXPECT_EQ(area.height, c.expected.height) << c.what;
  }
}

struct PlaceCase {
  const char* what;
  int width, height;  // asked for; 0 for none
  PictureArea usable, expected;
};

TEST(FirstWindowPlace, StaysInTheUsableAreaOfTheDesktop) {
  const PlaceCase cases[] = {
      {"too large for a laptop's desktop", 5000, 5000, {0, 0, 1366, 768}, {0, 0, 1366, 768}},
      {"too wide below a top panel", 2000, 600, {0, 27, 1366, 741}, {0, 97, 1366, 600}},
      {"too tall beside a side panel", 800, 1200, {64, 0, 1856, 1080}, {592, 0, 800, 1080}},
      {"a size that fits, centred", 800, 600, {0, 0, 1920, 1080}, {560, 240, 800, 600}},
      {"none asked: most of the desktop, the size of the picture", 0, 0, {0, 0, 1920, 1200},
       {293, 100, 1333, 1000}},
  };
  for (const PlaceCase& c : cases) {
    const PictureArea place = firstWindowPlace({Scaling::Sharp, false, c.width, c.height}, c.usable);
    EXPECT_EQ(place.x, c.expected.x) << c.what;
    EXPECT_EQ(place.y, c.expected.y) << c.what;
    EXPECT_EQ(place.width, c.expected.width) << c.what;
    EXPECT_EQ(place.height, c.expected.height) << c.what;
  }
}

}  // namespace
