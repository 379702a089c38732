// The first window is never larger than the desktop's usable area, and centred in it.
#include "frontend/sdl_window.h"

#include <gtest/gtest.h>

namespace {

// Each case gives firstWindowPlace a requested size and a usable area, whose corner need not be
// 0,0, and checks the position and size it returns.
struct PlaceCase {
  const char* what;
  int width, height;  // asked for; 0 for none
  PictureArea usable, expected;
};

TEST(FirstWindowPlace, StaysInTheUsableAreaOfTheDesktop) {
  // Each side is cut to the usable area, then centred from its corner with halves dropped: 600
  // high in 741 from row 27 starts at 27 + 70 = 97.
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
