// The screen by columns: captured and put back unchanged, and each column's capture and placement
// held against the same column moved pixel by pixel, on random screens in both modes, every put
// mode, at the top and bottom rows and across the 64-row words.
#include "modify/screen_columns.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/machine.h"
#include "random_screens.h"
#include "test_support.h"

namespace {

// Each test sets a machine to mode 1 or 2, fills its screen from a fixed seed and runs the column
// code on it. The expected result comes from the same screen, as its raw memory or as a Picture
// changed one pixel at a time. Columns are captured and put inside the action given to
// workByColumns, so the screen is compared only after that call has returned. Since the seeds are
// fixed, a failing case fails again with the same pixels.
struct MachineInMode : Machine {
  explicit MachineInMode(int16_t mode) { setScreenMode(*this, mode); }
};

TEST(ScreenColumns, CapturedAndPutBackTheScreenIsAsItWas) {
  // Rows 0 to 63 fill one 64-row word exactly, and row 64 is the first to need a second.
  for (const int16_t mode : {1, 2})
    for (const int16_t lastRow : {0, 63, 64, 130, 199}) {
      MachineInMode m(mode);
      fillRandom(m, unsigned(mode * 1000 + lastRow));
      const auto before = m.display.memory;
      // All of the display memory is compared, so a change below lastRow shows as well.
      putColumns(m, captureColumns(m, lastRow));
      EXPECT_EQ(m.display.memory, before) << "mode " << mode << " rows to " << lastRow;
    }
}

TEST(ScreenColumns, AColumnMovesAsPixelByPixel) {
  struct Case {
    int16_t from, to, top;
  };
  // Every case fits the screen: {0, 130, 69} moves 131 rows to rows 69 to 199.
  const Case cases[] = {{0, 199, 0},   {0, 0, 199},    {5, 70, 120}, {63, 64, 0},  {64, 127, 1},
                        {100, 20, 63}, {190, 199, 64}, {0, 130, 69}, {1, 63, 136}, {128, 191, 8}};
  const PutMode modes[] = {PutMode::Xor, PutMode::Pset, PutMode::Preset, PutMode::Or, PutMode::And};
  std::mt19937 random(5);
  for (const int16_t screenMode : {1, 2}) {
    const int16_t width = screenMode == 1 ? 320 : 640, mask = screenMode == 1 ? 3 : 1;
    for (const Case& c : cases)
      for (PutMode mode : modes) {
        MachineInMode m(screenMode);
        fillRandom(m, random());
        const auto x = int16_t(random() % width), target = int16_t(random() % width);
        SCOPED_TRACE("mode " + std::to_string(screenMode) + " rows " + std::to_string(c.from) +
                     " to " + std::to_string(c.to) + " at " + std::to_string(c.top) + " put mode " +
                     std::to_string(int(mode)));
        Picture expected = pictureOf(m);
        // The ends may come in either order: from 100 to 20 gives top 20 and height 81.
        const int top = std::min(c.from, c.to), height = std::abs(c.to - c.from) + 1;
        // Source pixels are read from this copy, because x and target may be the same column with
        // overlapping rows.
        const Picture before = expected;
        for (int i = 0; i < height; ++i)
          expected.at(target, c.top + i) =
              putModeOf(mode, before.at(target, c.top + i), before.at(x, top + i), mask);
        workByColumns(m, 199, [&](ScreenColumns& columns) {
          ColumnSlice slice;
          captureColumn(columns, x, c.from, c.to, slice);
          EXPECT_EQ(slice.height, height);
          putColumn(columns, target, c.top, slice, mode);
        });
        EXPECT_TRUE(samePicture(pictureOf(m), expected));
      }
  }
}

// As on the screen: a column reaching past an edge is refused and draws nothing, and what was
// moved before the failure is put back on the screen.
TEST(ScreenColumns, OffTheScreenIsErrorFiveAfterWhatWasMoved) {
  struct Case {
    int16_t x, top, height;
    bool fits;
  };
  // A column fits when top + height is at most 200 and x is 0 to 319: 190 + 10 just fits, 199 + 2
  // does not.
  const Case cases[] = {{0, 0, 200, true},  {0, 1, 200, false}, {319, 190, 10, true},
                        {320, 0, 1, false}, {-1, 0, 1, false},  {5, -1, 3, false},
                        {5, 199, 1, true},  {5, 199, 2, false}};
  for (const Case& c : cases) {
    MachineInMode m(1);
    fillRandom(m, 3);
    Picture expected = pictureOf(m);
    // The pixel at 10,10 is put on itself with Xor below, which leaves 0 even when the later put
    // is refused.
    expected.at(10, 10) = 0;
    const int16_t error = errorOf([&] {
      workByColumns(m, 199, [&](ScreenColumns& columns) {
        ColumnSlice one, slice;
        captureColumn(columns, 10, 10, 10, one);
        putColumn(columns, 10, 10, one, PutMode::Xor);
        // The source is column 0 from row 0 and at most 200 high, so the capture fits in each case
        // and error 5 can only come from the put.
        captureColumn(columns, 0, 0, int16_t(c.height - 1), slice);
        EXPECT_EQ(columnFits(columns, c.x, c.top, c.height), c.fits);
        putColumn(columns, c.x, c.top, slice, PutMode::Pset);
        // Reached only when the put raised nothing; for a refused column just the cleared pixel is
        // expected.
        for (int i = 0; i < c.height; ++i) expected.at(c.x, c.top + i) = expected.at(0, i);
      });
    });
    EXPECT_EQ(error, c.fits ? noError : 5) << c.x << "," << c.top << " height " << c.height;
    EXPECT_TRUE(samePicture(pictureOf(m), expected)) << c.x << "," << c.top;
  }
  MachineInMode m(2);
  workByColumns(m, 50, [&](ScreenColumns& columns) {
    ColumnSlice slice;
    // Column 640 is one past the last in mode 2. The error is caught inside the action, so the
    // next check still runs.
    EXPECT_EQ(errorOf([&] { captureColumn(columns, 640, 0, 5, slice); }), 5);
    EXPECT_EQ(errorOf([&] { captureColumn(columns, 3, -1, 5, slice); }), 5);
  });
  EXPECT_EQ(errorOf([&] { captureColumns(m, -1); }), 5);
}

}  // namespace
