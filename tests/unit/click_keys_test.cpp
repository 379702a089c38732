// The pixel under a point of the window or the page, wherever the picture stands in it and
// however large, and the keys of the mouse wheel.
#include "frontend/click_keys.h"

#include <gtest/gtest.h>

#include "frontend/key_script.h"

namespace {

// A point, the rectangle the picture fills in the same coordinates, and the picture's width in
// pixels. An empty expectation means the point misses the picture.
struct PointCase {
  const char* what;
  int pointX, pointY;
  int areaX, areaY, areaWidth, areaHeight, screenWidth;
  std::optional<ScreenPixel> expected;
};

TEST(PixelUnder, ScalesThePointIntoThePicture) {
  // Offsets scale down to whole pixels: at 585 the offset is 532, and 532 * 320 / 533 is 319.4, so
  // pixel 319. At 586 the offset equals the width and lies outside. Rows scale to 200 in both
  // modes.
  const PointCase cases[] = {
      {"the top-left corner", 53, 40, 53, 40, 533, 400, 320, ScreenPixel{0, 0}},
      {"the bottom-right corner", 585, 439, 53, 40, 533, 400, 320, ScreenPixel{319, 199}},
      {"5 x 6 a pixel", 1600 - 1 - 5 * 10, 6 * 100 + 5, 0, 0, 1600, 1200, 320, ScreenPixel{309, 100}},
      {"the 640-pixel screen", 800, 600, 0, 0, 1600, 1200, 640, ScreenPixel{320, 100}},
      {"left of the picture", 52, 100, 53, 40, 533, 400, 320, std::nullopt},
      {"right of the picture", 586, 100, 53, 40, 533, 400, 320, std::nullopt},
      {"above the picture", 100, 39, 53, 40, 533, 400, 320, std::nullopt},
      {"below the picture", 100, 440, 53, 40, 533, 400, 320, std::nullopt},
  };
  for (const PointCase& c : cases) {
    const auto pixel = pixelUnder(c.pointX, c.pointY, c.areaX, c.areaY, c.areaWidth, c.areaHeight, c.screenWidth);
    // Ends the test on a mismatch, so that the lines below read two pixels that exist.
    ASSERT_EQ(pixel.has_value(), c.expected.has_value()) << c.what;
    if (!pixel) continue;
    EXPECT_EQ(pixel->x, c.expected->x) << c.what;
    EXPECT_EQ(pixel->y, c.expected->y) << c.what;
  }
}

// The wheel gives the same key codes as the named keys, true for up and false for down.
TEST(WheelKey, ScrollsAQuarterScreenUpOrDown) {
  EXPECT_EQ(wheelKey(true), namedKey("Ctrl-PgUp"));
  EXPECT_EQ(wheelKey(false), namedKey("Ctrl-PgDn"));
}

}  // namespace
