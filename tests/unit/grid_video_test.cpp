// The grid and the reverse video held against the same work done pixel by pixel as it is
// described, on random screens in both modes: spacings of one pixel, where each dot changes the
// neighbourhood of the next, and wider ones, screens from blank to crowded, every colour.
#include "modify/grid_video.h"

#include <gtest/gtest.h>

#include <string>

#include "random_screens.h"
#include "test_support.h"

namespace {

bool blankAroundByPixels(const Picture& picture, int x, int y) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const int nx = x + dx, ny = y + dy;
      if (dx == 0 && dy == 0) continue;
      if (nx < 0 || ny < 0 || nx >= picture.width || ny >= 200 || picture.at(nx, ny) != 0)
        return false;
    }
  return true;
}

// The grid as described; the error of the first dot, or 0.
int16_t gridByPixels(Picture& picture, int lastColumn, int dx, int dy, int16_t colour,
                     int16_t mask) {
  for (int x = 1; dx > 0 ? x <= lastColumn : x >= lastColumn; x += dx)
    for (int y = 1; dy > 0 ? y <= 199 : y >= 199; y += dy)
      if (x < picture.width && blankAroundByPixels(picture, x, y)) {
        if (colour < 0 || colour > 3) return 5;
        picture.at(x, y) = int16_t(colour & mask);
      }
  return 0;
}

TEST(GridVideoOnRandomScreens, TheGridMatchesOnePixelAtATime) {
  struct Case {
    float step, scale, ratio;
    int dx, dy;  // the spacing they give
  };
  const Case cases[] = {{5, 1, 1, 5, 5},   {2, 1, 1, 2, 2},       {1, 1, 1, 1, 1},
                        {1, 1, 2, 1, 1},   {1, 3, 0.5f, 3, 6},    {2, 1, 0.8f, 2, 3},
                        {1, 2, 2, 2, 1},   {400, 1, 1, 400, 400}, {-5, 1, 1, -5, -5},
                        {7, 1, 1.2f, 7, 6}};
  const double crowding[] = {0, 0.01, 0.05, 0.5};
  const int16_t colours[] = {1, 2, 3, 0, 4};
  unsigned seed = 700;
  for (const int16_t mode : {1, 2})
    for (const Case& c : cases)
      for (const double lit : crowding) {
        const int16_t colour = colours[seed++ % 5];
        auto p = programOnRandomScreen(mode, seed, lit);
        SessionState& s = p->state;
        s.gridStep = c.step, s.scale = c.scale, s.screenRatio = c.ratio, s.currentColour = colour;
        Picture expected = pictureOf(p->machine);
        const int16_t expectedError =
            gridByPixels(expected, 320 * mode - 1, c.dx, c.dy, colour, mode == 1 ? 3 : 1);
        const std::string what = "mode " + std::to_string(mode) + " spacing " +
                                 std::to_string(c.dx) + "," + std::to_string(c.dy) + " lit " +
                                 std::to_string(lit) + " colour " + std::to_string(colour);
        EXPECT_EQ(errorOf([&] { layGrid(*p); }), expectedError) << what;
        ASSERT_TRUE(samePicture(pictureOf(p->machine), expected)) << what;
      }
}

TEST(GridVideoOnRandomScreens, TheReverseVideoMatchesOnePixelAtATime) {
  for (const int16_t mode : {1, 2}) {
    auto p = programOnRandomScreen(mode, unsigned(900 + mode));
    Picture expected = pictureOf(p->machine);
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < expected.width; ++x)
        expected.at(x, y) = int16_t((mode == 1 ? 3 : 1) - expected.at(x, y));
    invertDrawingArea(*p);
    EXPECT_TRUE(samePicture(pictureOf(p->machine), expected)) << "mode " << mode;
  }
}

}  // namespace
