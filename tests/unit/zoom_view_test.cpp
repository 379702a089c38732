// The zoom and the view held against the same passes made pixel by pixel, slice after slice as they
// are described, on random screens in both modes: reductions, enlargements whose slices reach the
// text of row 25 and the screen's edges, views that gather everything into the first row and views
// beyond a right angle that fail half way.
#include "modify/zoom_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "random_screens.h"
#include "session/prompt_line.h"
#include "test_support.h"

namespace {

// Slices 0 to `last`, `extentEnd` long, cleared and put in Or at target(at); the error, or 0.
template <typename Target>
int16_t gatheredByPixels(Picture& picture, Across kind, int last, int extentEnd, Target target) {
  for (int at = 0; at <= last; ++at) {
    const std::vector<int16_t> slice = sliceOf(picture, kind, at, 0, extentEnd);
    // Slices already moved stay moved, so after an error the picture holds the half-finished state
    // that the view is compared with.
    if (slice.empty()) return 5;
    // Xor with itself clears the slice. This comes before the Or, so a slice whose target is its
    // own place is restored, and one whose target is refused is lost.
    putSliceOn(picture, kind, at, 0, slice, PutMode::Xor, 3);
    if (!putSliceOn(picture, kind, target(at), 0, slice, PutMode::Or, 3)) return 5;
  }
  return 0;
}

// The reduction's centring: the top-left corner taken away and put down about the middle with Xor.
void centredByPixels(Picture& picture, float z) {
  // With z = 10 in mode 1, right is 32, bottom 20, left 144 and top 86: a block of 33 by 21 pixels
  // goes to columns 144 to 176 and rows 86 to 106.
  const int right = cint((picture.width - 1) / z), bottom = cint(199 / z);
  const int left = cint(160 * (1 - 1 / z)), top = cint(96 * (1 - 1 / z));
  // The block is copied and its whole corner cleared before anything is put down, since the old
  // and new places can overlap.
  Picture block = picture;
  for (int y = 0; y <= bottom; ++y)
    for (int x = 0; x <= right; ++x) picture.at(x, y) = 0;
  for (int y = 0; y <= bottom; ++y)
    for (int x = 0; x <= right; ++x) picture.at(left + x, top + y) ^= block.at(x, y);
}

// Puts n + 1 copies of one slice at place, place - 1 and so on down to place - n, each rounded.
// The slice is read first, so a copy over its own place does not alter the later ones, and a
// refused put is simply passed over.
void copiedByPixels(Picture& picture, Across kind, int at, int extentEnd, float place, int n) {
  const std::vector<int16_t> slice = sliceOf(picture, kind, at, 0, extentEnd);
  for (int j = 0; j <= n; ++j)
    putSliceOn(picture, kind, cint(place - j), 0, slice, PutMode::Pset, 3);
}

TEST(ZoomViewOnRandomScreens, TheZoomMatchesOnePixelAtATime) {
  // Factors below 1 enlarge. For -2 the last column and row come out negative, so the loops copy
  // nothing and only the prompt text changes the expected screen.
  const float factors[] = {1, 2, 1.5f, 3.7f, 10, 199.6f, 1000, 0.5f, 0.33f, 0.9f, 0.98f, 0.01f, -2};
  unsigned seed = 100;
  for (const int16_t mode : {1, 2})
    for (const float z : factors) {
      ++seed;
      // Two programs with the same seed start with the same screen: p runs the real zoom, and
      // reference supplies the text that the pixel version cannot draw.
      auto p = programOnRandomScreen(mode, seed), reference = programOnRandomScreen(mode, seed);
      for (Program* program : {p.get(), reference.get()}) {
        program->state.busySuffix = "...";
        captureBlock(program->machine, 0, 192, int16_t(320 * mode - 1), 199,
                     program->state.rowBlock);
      }
      // The message must be on the screen before the picture is taken, because long slices copy
      // it: with z = 0.98 the columns reach row 194, inside the text row.
      if (z < 1) {
        clearPromptArea(*reference);
        printText(reference->machine, "Zooming...");
      }
      Picture expected = pictureOf(reference->machine);
      const int width = expected.width;
      if (z >= 1) {
        // Rows are gathered first, so the columns need only reach row cint(199 / z), the last one
        // that still holds anything.
        gatheredByPixels(expected, Across::row, 199, width - 1, [z](int r) { return cint(r / z); });
        gatheredByPixels(expected, Across::column, width - 1, cint(199 / z),
                         [z](int c) { return cint(c / z); });
        centredByPixels(expected, z);
        // The result goes back to the reference machine so that its bottom row is cleared by the
        // program's own routine.
        showPicture(reference->machine, expected);
        clearBottomRow(*reference);
        expected = pictureOf(reference->machine);
      } else {
        // With z = 0.5 in mode 1, lastColumn is 159, lastRow 99 and n 2, so column 159 is put at
        // 318, 317 and 316.
        const int lastColumn = cint(width * z - 1), lastRow = cint(198 * z);
        const int n = cint(divideReal(1, z));
        // From high to low, a slice's first copy lands at c or beyond, where the sources have
        // already been read.
        for (int c = lastColumn; c >= 0; --c)
          copiedByPixels(expected, Across::column, c, lastRow, c / z, n);
        for (int r = lastRow; r >= 0; --r)
          copiedByPixels(expected, Across::row, r, width - 1, r / z, n);
      }
      EXPECT_EQ(errorOf([&] { zoomSlices(*p, z); }), noError) << z;
      EXPECT_TRUE(samePicture(pictureOf(p->machine), expected))
          << "mode " << mode << " factor " << z;
    }
}

TEST(ZoomViewOnRandomScreens, TheViewMatchesOnePixelAtATime) {
  struct Angles {
    float h, v;
  };
  // 0,0 skips both passes and 90,0 gathers the rows into row 0. At 0,100 column 3 goes to
  // cint(-0.52) = -1, which is refused.
  const Angles cases[] = {{60, 30}, {0, 0},   {90, 0},  {0, 45},  {30, 89},
                          {45, 45}, {120, 0}, {0, 100}, {179, 3}, {89.9f, 89.9f}};
  unsigned seed = 300;
  for (const int16_t mode : {1, 2})
    for (const Angles& angles : cases) {
      auto p = programOnRandomScreen(mode, ++seed);
      // The same float cosines go to both sides, so both round the same products.
      const float cH = std::cos(angles.h * 3.141593f / 180),
                  cV = std::cos(angles.v * 3.141593f / 180);
      Picture expected = pictureOf(p->machine);
      int16_t expectedError = 0;
      if (cH != 1)
        expectedError = gatheredByPixels(expected, Across::row, 191, expected.width - 1,
                                         [cH](int r) { return cint(r * cH); });
      // The columns follow only if the rows succeeded, and reach just the rows still filled: at 45
      // degrees cint(191 * cH) is 135.
      if (expectedError == 0 && cV != 1)
        expectedError = gatheredByPixels(expected, Across::column, expected.width - 1,
                                         cint(191 * cH), [cV](int c) { return cint(c * cV); });
      const std::string what = "mode " + std::to_string(mode) + " view " +
                               std::to_string(angles.h) + "," + std::to_string(angles.v);
      EXPECT_EQ(errorOf([&] { viewSlices(*p, cH, cV); }), expectedError) << what;
      // Compared after an error too, so the view must stop at the same slice as the pixel version.
      EXPECT_TRUE(samePicture(pictureOf(p->machine), expected)) << what;
    }
}

}  // namespace
