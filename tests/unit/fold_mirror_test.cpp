// The fold and the mirror held against the same reflections made pixel by pixel, slice after slice
// as they are described, on random screens in both modes: fold lines on and beside every edge of
// the screen, depths in both directions and past the edges, marks between pixels.
#include "modify/fold_mirror.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/basic_numbers.h"
#include "random_screens.h"
#include "test_support.h"

namespace {

// Builds the expected picture on a copy of a random screen, runs foldSlices or mirrorSlices on the
// machine itself, and compares the two. For a 'v' fold anchorX is the fold line, farX sets the
// depth and the two y values bound each slice; an 'h' fold swaps the roles of x and y. The copy
// has to be taken before the call, because the call changes the screen it comes from.
struct Marks {
  float anchorX, anchorY, farX, farY;
};

// The fold as described, on a picture; the error that ends it, or 0.
int16_t foldedByPixels(Picture& picture, char answer, Marks marks) {
  const bool columns = answer == 'v';
  const Across kind = columns ? Across::column : Across::row;
  const float line = columns ? marks.anchorX : marks.anchorY;
  const float depthEnd = columns ? marks.farX : marks.farY;
  float from = columns ? marks.anchorY : marks.anchorX, to = columns ? marks.farY : marks.farX;
  const int lastTarget = columns ? picture.width - 1 : 191;
  const int16_t n = cint(depthEnd - line);
  // Slices are put down starting from their lower end, so marks given backwards are turned round:
  // rows 80 to 50 become 50 to 80.
  if (from > to) std::swap(from, to);
  const int dir = n < 0 ? -1 : 1;
  // With the line at 100 and the depth mark at 130, n is 30, and columns 100 to 130 land on
  // columns 100 down to 70.
  for (int j = 0; dir > 0 ? j <= n : j >= n; j += dir) {
    const std::vector<int16_t> slice = sliceOf(picture, kind, cint(j + line), cint(from), cint(to));
    if (slice.empty()) return 5;
    const float target = line - j;
    // Tested before rounding, so a line at 10.5 ends at j = 11, where the target is -0.5. Slices
    // already put down stay.
    if (target < 0 || target > lastTarget) return 0;
    putSliceOn(picture, kind, cint(target), cint(from), slice, PutMode::Pset, 3);
  }
  return 0;
}

TEST(FoldMirrorOnRandomScreens, TheFoldMatchesOnePixelAtATime) {
  struct Case {
    char answer;
    Marks marks;  // for the 320-pixel screen; columns past 159 are doubled for the 640-pixel one
  };
  const Case cases[] = {
      {'v', {100, 50, 130, 80}},
      {'v', {100, 80, 70, 50}},
      {'v', {10, 20, 40, 30}},
      {'v', {0, 0, 60, 199}},
      {'v', {0, 199, -5, 0}},
      {'v', {319, 0, 250, 199}},
      {'v', {300, 5, 330, 9}},
      {'v', {100.5f, 10.5f, 120.2f, 60.7f}},
      {'v', {5, 0, 5, 0}},
      {'h', {50, 100, 80, 130}},
      {'h', {80, 100, 50, 70}},
      {'h', {0, 5, 319, 30}},
      {'h', {319, 190, 0, 150}},
      {'h', {3, 0, 317, 199}},
      {'h', {10.5f, 60.5f, 200.7f, 40.2f}},
      {'h', {0, 191, 319, 199}},
      {'h', {7, 120, 7, 260}},
      {'x', {100, 50, 130, 80}},
  };
  unsigned seed = 1;
  for (const int16_t mode : {1, 2})
    for (const Case& c : cases) {
      Marks marks = c.marks;
      // 319 becomes 639, so a mark on the last column stays on the last column, while 100 is left
      // alone.
      if (mode == 2)
        for (float* x : {&marks.anchorX, &marks.farX})
          if (*x > 159) *x = *x * 2 + 1;
      auto p = programOnRandomScreen(mode, ++seed);
      Picture expected = pictureOf(p->machine);
      // foldedByPixels takes any answer but 'v' as rows, so 'x', which must change nothing, is
      // kept away from it.
      const int16_t expectedError = c.answer == 'x' ? 0 : foldedByPixels(expected, c.answer, marks);
      SessionState& s = p->state;
      s.anchorX = marks.anchorX, s.anchorY = marks.anchorY, s.farCornerX = marks.farX,
      s.farCornerY = marks.farY;
      const auto spare = p->machine.display.memory;
      EXPECT_EQ(errorOf([&] { foldSlices(*p, c.answer); }), expectedError)
          << "mode " << mode << " " << c.answer << " " << marks.anchorX << "," << marks.anchorY;
      EXPECT_TRUE(samePicture(pictureOf(p->machine), expected))
          << "mode " << mode << " " << c.answer << " " << marks.anchorX << "," << marks.anchorY
          << " to " << marks.farX << "," << marks.farY;
      // Each half of the video memory holds 100 rows of 80 bytes, so bytes 8000 to 8191 show no
      // pixel and the picture comparison cannot cover them.
      for (int half : {0, 8192})
        for (int i = 8000; i < 8192; ++i)
          ASSERT_EQ(p->machine.display.memory[half + i], spare[half + i])
              << "spare byte " << half + i;
    }
}

TEST(FoldMirrorOnRandomScreens, TheMirrorMatchesOnePixelAtATime) {
  for (const int16_t mode : {1, 2})
    for (const char answer : {'v', 'h', 'q'}) {
      auto p = programOnRandomScreen(mode, unsigned(mode * 7 + answer));
      Picture expected = pictureOf(p->machine);
      // Reading from expected itself would fetch pixels already overwritten once x passes the
      // middle.
      const Picture before = expected;
      for (int y = 0; y < 192; ++y)
        for (int x = 0; x < expected.width; ++x) {
          if (answer == 'v') expected.at(x, y) = before.at(expected.width - 1 - x, y);
          if (answer == 'h') expected.at(x, y) = before.at(x, 191 - y);
        }
      mirrorSlices(*p, answer);
      EXPECT_TRUE(samePicture(pictureOf(p->machine), expected)) << "mode " << mode << " " << answer;
    }
}

}  // namespace
