// The size arithmetic of the drawing print: a size number is a pitch and a repeat factor, and
// the rows a band is built on follow from the printer's line at that pitch.
#include "printing/drawing_print.h"

#include <gtest/gtest.h>

#include "session/session_state.h"

namespace {

TEST(DrawingPrintSize, DecodesIntoPitchAndRepeatFactor) {
  struct Case {
    int16_t size, pitch, repeat;
  };
  const Case cases[] = {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 1, 2},
                        {5, 2, 2}, {6, 3, 2}, {7, 1, 3}, {81, 3, 27}};
  for (const Case& c : cases) {
    PrintFields print;
    decodeSize(print, c.size);
    EXPECT_EQ(print.pitchIndex, c.pitch) << c.size;
    EXPECT_EQ(print.repeatFactor, c.repeat) << c.size;
  }
}

// The line is worked out in reals and rounded before the whole-number division.
TEST(DrawingPrintSize, GivesTheRowsOfABand) {
  struct Case {
    int16_t size, width, mode, rows;
  };
  const Case cases[] = {{1, 80, 1, 131}, {2, 80, 1, 95},   {3, 80, 1, 79}, {4, 80, 1, 65},
                        {1, 80, 2, 65},  {1, 132, 1, 217}, {2, 132, 1, 157}, {81, 80, 1, 1},
                        {51, 80, 2, 1},  {78, 80, 1, 2}};
  for (const Case& c : cases) {
    PrintFields print;
    print.printerWidth = c.width;
    decodeSize(print, c.size);
    EXPECT_EQ(bandRowsOf(print, c.mode), c.rows) << "size " << c.size << ", width " << c.width;
  }
}

}  // namespace
