// The revolution held against the same copies made pixel by pixel, slice after slice as they are
// described, on random screens in both modes: both axes, profiles on either side of the axis and
// through it, dips that move the copies across, copies that leave the screen half way.
#include "modify/revolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/basic_numbers.h"
#include "random_screens.h"
#include "test_support.h"

namespace {

struct Revolution {
  bool horizontal;
  float pivotX, pivotY, left, top, right, bottom;
  float segments, dip;
};

// The revolution as described, on a picture; the error that ends it, or 0.
int16_t revolvedByPixels(Picture& picture, const Revolution& c) {
  const Across kind = c.horizontal ? Across::row : Across::column;
  const float axis = c.horizontal ? c.pivotY : c.pivotX;
  float first = c.horizontal ? c.top : c.left, last = c.horizontal ? c.bottom : c.right;
  const float from = c.horizontal ? c.left : c.top, to = c.horizontal ? c.right : c.bottom;
  float step = 360 / c.segments, end = 360;
  int dir = 1;
  if (axis >= last) {
    std::swap(first, last);
    step = -step;
    end = -end;
    dir = -1;
  }
  const float dipSine = std::sin(c.dip * 0.017453f);
  for (int at = cint(first); dir > 0 ? at <= cint(last) : at >= cint(last); at += dir) {
    const std::vector<int16_t> slice = sliceOf(picture, kind, at, cint(from), cint(to));
    if (slice.empty()) return 5;
    putSliceOn(picture, kind, at, cint(from), slice, PutMode::Xor, 3);
    const float r = std::abs(at - axis), h = dipSine * r;
    const int a0 = cint(step), aEnd = cint(end);
    for (int a = a0; a0 > 0 ? a <= aEnd : a >= aEnd; a += a0) {
      const float t = static_cast<float>(a) * 0.017453f;
      const int16_t along = cint(std::cos(t) * r), across = cint(std::sin(t) * h);
      if (!putSliceOn(picture, kind, cint(along + axis), cint(across + from), slice, PutMode::Or,
                      3))
        return 5;
    }
  }
  return 0;
}

TEST(RevolutionOnRandomScreens, TheCopiesMatchOnePixelAtATime) {
  // Columns are given for the 320-pixel screen and doubled for the 640-pixel one.
  const Revolution cases[] = {
      {false, 160, 100, 160, 0, 259, 199, 36, 0},
      {false, 100, 50, 120, 60, 125, 90, 4, 30},
      {false, 150, 20, 100, 30, 150, 60, 7, 30},
      {false, 100, 90, 90, 80, 110, 100, 12, 90},
      {false, 100, 100, 80, 40, 140, 199, 8, 45},
      {false, 0, 0, 0, 0, 40, 120, 24, 10},
      {false, 300, 10, 250, 10, 319, 60, 5, 20},
      {false, 50, 50, 60, 50, 70, 60, -3, 0},
      {true, 0, 95, 50, 96, 269, 190, 36, 30},
      {true, 100, 100, 120, 110, 130, 140, 4, 30},
      {true, 30, 150, 10, 90, 300, 150, 9, 60},
      {true, 160, 100, 3, 80, 317, 120, 16, 89},
      {true, 10, 0, 0, 0, 319, 20, 6, 0},
      {true, 10, 199, 5, 150, 60, 199, 3, 45},
      {false, 100.5f, 50, 120.3f, 60.5f, 125, 90, 4, 30},
      {true, 100, 100.5f, 120.5f, 110, 130, 140.2f, 5, 30},
  };
  unsigned seed = 500;
  for (const int16_t mode : {1, 2})
    for (Revolution c : cases) {
      if (mode == 2)
        for (float* x : {&c.pivotX, &c.left, &c.right}) *x *= 2;
      auto p = programOnRandomScreen(mode, ++seed, 0.3);
      Picture expected = pictureOf(p->machine);
      const int16_t expectedError = revolvedByPixels(expected, c);
      SessionState& s = p->state;
      s.mods.pivotX = c.pivotX, s.mods.pivotY = c.pivotY;
      s.anchorX = c.left, s.anchorY = c.top, s.farCornerX = c.right, s.farCornerY = c.bottom;
      const std::string what = "mode " + std::to_string(mode) +
                               (c.horizontal ? " rows" : " columns") + " pivot " +
                               std::to_string(c.pivotX) + "," + std::to_string(c.pivotY);
      EXPECT_EQ(errorOf([&] { revolveSlices(*p, c.segments, c.horizontal, c.dip); }), expectedError)
          << what;
      EXPECT_TRUE(samePicture(pictureOf(p->machine), expected)) << what;
    }
}

}  // namespace
