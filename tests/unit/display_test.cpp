// The colour graphics adapter: where pixels lie in video memory, colours, boxes, image blocks in
// every put mode (byte-aligned or not), and text drawn into video memory and read back from it.
// Users' saved pictures are dumps of this memory, so the layout has to be the adapter's exactly.
#include "platform/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/key_script.h"
#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/font.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "random_screens.h"
#include "test_support.h"

namespace {

// This goes over all of video memory, including the stretches that no pixel uses, so a stray write
// outside the visible rows is counted too.
int litBytes(const Machine& m) {
  int count = 0;
  for (uint8_t byte : m.display.memory) count += byte != 0;
  return count;
}

// Compares every pixel of the screen with `expected`, reporting only the first difference.
void expectScreen(const Machine& m, const std::function<int(int, int)>& expected) {
  // Stopping at the first difference keeps one wrong block from printing thousands of failures. A
  // pixel read as -1 would be reported as well, since the expected colours start at 0.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < screenWidth(m.display); ++x)
      if (getPixel(m, int16_t(x), int16_t(y)) != expected(x, y)) {
        ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << getPixel(m, int16_t(x), int16_t(y))
                      << ", expected " << expected(x, y);
        return;
      }
}

// A busy pattern using every colour of the mode, different for `seed`.
int16_t patternColour(const Machine& m, int x, int y, int seed) {
  // The tests call this both to paint and to work out what should be there, so they need no copy
  // of the screen. The coordinates must not be negative, or the remainder could be negative and no
  // colour. In mode 1, (3,2) with seed 1 gives 28 % 4 = 0.
  return int16_t((x * 5 + y * 3 + seed + x * y) % (m.display.mode == 1 ? 4 : 2));
}

void paintPattern(Machine& m, int left, int top, int width, int height, int seed) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      setPixel(m, int16_t(x), int16_t(y), patternColour(m, x, y, seed));
}

// A machine whose screen has just been set to `mode`.
struct MachineInMode : Machine {
  // The mode is set in the constructor, so every test starts on a cleared screen with the cursor
  // at row 1, column 1.
  explicit MachineInMode(int16_t mode) { setScreenMode(*this, mode); }
};

TEST(DisplayMemory, PixelsLieInTheAdaptersInterlacedLayout) {
  struct Case {
    int16_t mode, x, y, colour;
    int offset;
    uint8_t byte;
  };
  // Even rows fill the first half and odd rows start at 8192, with 80 bytes a row and the leftmost
  // pixel in the highest bits. Row 199 has 99 odd rows before it, so its last byte is 8192 + 99 *
  // 80 + 79 = 16191. In mode 2, x 13 is bit 5 of byte 1, and 0x80 >> 5 is 0x04.
  const Case cases[] = {
      {2, 0, 0, 1, 0, 0x80},          {2, 7, 0, 1, 0, 0x01},
      {2, 8, 1, 1, 8192 + 1, 0x80},   {2, 13, 2, 1, 80 + 1, 0x04},
      {2, 639, 199, 1, 8192 + 99 * 80 + 79, 0x01},
      {1, 0, 0, 3, 0, 0xC0},          {1, 1, 0, 1, 0, 0x10},
      {1, 3, 3, 2, 8192 + 80, 0x02},  {1, 4, 0, 2, 1, 0x80},
      {1, 319, 199, 3, 8192 + 99 * 80 + 79, 0x03},
  };
  for (const Case& c : cases) {
    MachineInMode m(c.mode);
    setPixel(m, c.x, c.y, c.colour);
    EXPECT_EQ(m.display.memory[c.offset], c.byte) << "mode " << c.mode << " (" << c.x << "," << c.y << ")";
    // One lit byte in the whole memory shows that the pixel was not also written elsewhere.
    EXPECT_EQ(litBytes(m), 1);
    EXPECT_EQ(getPixel(m, c.x, c.y), c.colour);
  }
}

TEST(DisplayMemory, ChangingModeClearsEverything) {
  for (int16_t mode : {0, 1, 2}) {
    Machine m;
    // Memory, text buffer and cursor are all given other values first, so the checks fail for
    // anything the mode change leaves as it was.
    m.display.memory.fill(0x5A);
    m.display.textBuffer.fill('x');
    m.display.textRow = 9;
    m.display.textColumn = 9;
    setScreenMode(m, mode);
    EXPECT_EQ(m.display.mode, mode);
    EXPECT_EQ(litBytes(m), 0) << "mode " << mode;
    for (uint8_t code : m.display.textBuffer) ASSERT_EQ(code, 0) << "mode " << mode;
    EXPECT_EQ(m.display.textRow, 1);
    EXPECT_EQ(m.display.textColumn, 1);
  }
  Machine m;
  // Modes just outside 0 to 2 are refused with error 5.
  EXPECT_EQ(errorOf([&] { setScreenMode(m, 3); }), 5);
  EXPECT_EQ(errorOf([&] { setScreenMode(m, -1); }), 5);
}

TEST(DisplayColour, OutsideZeroToThreeIsRefused) {
  MachineInMode m(1);
  // The same check must hold for all three ways of drawing in a colour. The count at the end shows
  // that each call refused before it changed any memory.
  const std::function<void(int16_t)> uses[] = {
      [&](int16_t c) { setPixel(m, 5, 5, c); },
      [&](int16_t c) { drawBox(m, 0, 0, 9, 9, c); },
      [&](int16_t c) { fillBox(m, 0, 0, 9, 9, c); },
  };
  for (const auto& use : uses)
    for (int16_t colour : {-1, 4, 255}) EXPECT_EQ(errorOf([&] { use(colour); }), 5) << colour;
  EXPECT_EQ(litBytes(m), 0);
}

TEST(DisplayColour, HighResolutionKeepsOnlyTheLowestBit) {
  struct Case {
    int16_t colour, shown;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  MachineInMode m(2);
  for (const Case& c : cases) {
    // The pixel is lit before each case, so a colour that shows as 0 has to clear it and cannot
    // pass by leaving a dark pixel alone. Colour 2 is binary 10, whose lowest bit is 0.
    setPixel(m, 10, 10, 1);
    setPixel(m, 10, 10, c.colour);
    EXPECT_EQ(getPixel(m, 10, 10), c.shown) << c.colour;
  }
}

TEST(DisplayPixel, OffScreenDrawsNothingAndReadsMinusOne) {
  struct Case {
    int16_t mode, x, y;
  };
  // Each case lies one step outside an edge. Setting such a pixel is silently ignored and not an
  // error, so shapes may run off the screen.
  const Case cases[] = {{2, -1, 0}, {2, 0, 200}, {2, 640, 0}, {2, 0, -1},
                        {1, 320, 0}, {1, -1, 0}, {1, 0, 200}};
  for (const Case& c : cases) {
    MachineInMode m(c.mode);
    setPixel(m, c.x, c.y, 1);
    EXPECT_EQ(litBytes(m), 0) << "mode " << c.mode << " (" << c.x << "," << c.y << ")";
    EXPECT_EQ(getPixel(m, c.x, c.y), -1) << "mode " << c.mode << " (" << c.x << "," << c.y << ")";
  }
}

TEST(DisplayBox, OutlineIncludesBothCornersInAnyOrder) {
  MachineInMode m(2);
  // The bottom right corner is given first, so the corners have to be sorted before drawing.
  drawBox(m, 20, 25, 5, 10, 1);
  expectScreen(m, [](int x, int y) {
    const bool inside = x >= 5 && x <= 20 && y >= 10 && y <= 25;
    const bool edge = x == 5 || x == 20 || y == 10 || y == 25;
    return inside && edge ? 1 : 0;
  });
}

TEST(DisplayBox, FillIncludesBothCornersInAnyOrder) {
  MachineInMode m(1);
  fillBox(m, 20, 10, 5, 25, 2);
  expectScreen(m, [](int x, int y) { return x >= 5 && x <= 20 && y >= 10 && y <= 25 ? 2 : 0; });
}

TEST(DisplayBox, CornersOffScreenAreClampedToTheEdge) {
  MachineInMode m(2);
  drawBox(m, 630, 190, 700, 300, 1);
  // The corner (700,300) becomes (639,199), so the outline also runs along the right and bottom
  // edges of the screen. It is not left open there.
  expectScreen(m, [](int x, int y) {
    const bool inside = x >= 630 && y >= 190;
    return inside && (x == 630 || x == 639 || y == 190 || y == 199) ? 1 : 0;
  });
  MachineInMode filled(1);
  // Here -5 and -40 both become 0, which leaves the box from (0,0) to (2,3).
  fillBox(filled, -5, 3, 2, -40, 3);
  expectScreen(filled, [](int x, int y) { return x <= 2 && y <= 3 ? 3 : 0; });
}

// --- image blocks ---

TEST(DisplayBlock, CaptureOfThreeMode1PixelsIsSixBitsInOneByteARow) {
  MachineInMode m(1);
  const int16_t pixels[] = {3, 1, 2, 3};  // the fourth pixel is outside the block
  for (int x = 0; x < 4; ++x) setPixel(m, int16_t(4 + x), 7, pixels[x]);
  // Filling the block with -1 first shows that the capture writes its zero bits itself; spare bits
  // left alone would read as ones.
  std::vector<int16_t> block(4, -1);
  captureBlock(m, 6, 8, 4, 7, block);  // corners in the other order
  // The first word is the width in bits and not in pixels: three pixels of two bits make 6. The
  // second word is the number of rows.
  EXPECT_EQ(block[0], 6);
  EXPECT_EQ(block[1], 2);
  EXPECT_EQ(blockByte(block, 4), 0xD8);  // 11 01 10 and the spare bits zero
  // Row 8 was never drawn on, so the second row byte must be zero.
  EXPECT_EQ(blockByte(block, 5), 0x00);
}

TEST(DisplayBlock, FirstByteOfARowIsTheLowHalfOfItsWord) {
  MachineInMode m(2);
  m.display.memory[rowOffset(3)] = 0xA5;
  m.display.memory[rowOffset(3) + 1] = 0x3C;
  std::vector<int16_t> block(3);
  captureBlock(m, 0, 3, 15, 3, block);
  EXPECT_EQ(block[0], 16);
  EXPECT_EQ(block[1], 1);
  // The byte 0xA5 lies first on the screen and first in the block, so it ends up in the low half:
  // 0x3CA5 and not 0xA53C.
  EXPECT_EQ(uint16_t(block[2]), 0x3CA5);
}

TEST(DisplayBlock, CaptureNeedsRoomForTheWholeBlock) {
  // 8 x 3 pixels in mode 2: 4 + 1 x 3 = 7 bytes.
  MachineInMode m(2);
  // Four words hold 8 bytes and are enough for 7, while three words hold only 6. A block that does
  // not fit is refused.
  std::vector<int16_t> fits(4), tooSmall(3);
  EXPECT_EQ(errorOf([&] { captureBlock(m, 0, 0, 7, 2, fits); }), noError);
  EXPECT_EQ(errorOf([&] { captureBlock(m, 0, 0, 7, 2, tooSmall); }), 5);
}

TEST(DisplayBlock, CaptureWithACornerOffScreenIsRefused) {
  struct Case {
    int16_t mode, x1, y1, x2, y2;
  };
  const Case cases[] = {{2, 0, 0, 640, 0}, {2, 0, 0, 0, 200}, {2, -1, 0, 0, 0},
                        {2, 0, -1, 5, 5},  {1, 0, 0, 320, 5}, {1, 319, 199, 320, 199}};
  for (const Case& c : cases) {
    MachineInMode m(c.mode);
    // The block has 4000 bytes, far more than the largest case needs, so the error can only come
    // from the corners.
    std::vector<int16_t> block(2000);
    EXPECT_EQ(errorOf([&] { captureBlock(m, c.x1, c.y1, c.x2, c.y2, block); }), 5)
        << "mode " << c.mode << " (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
  }
}

// This states the rule of each put mode for a single pixel, so that the tests can work out their
// expected screens without the code under test.
int16_t combined(PutMode mode, int16_t screen, int16_t block, int16_t colourMask) {
  switch (mode) {
    case PutMode::Xor: return screen ^ block;
    case PutMode::Pset: return block;
    // Inverting sets all the higher bits too, so the mask cuts the result back to a colour. In
    // mode 1, block colour 1 gives ~1 & 3 = 2.
    case PutMode::Preset: return ~block & colourMask;
    case PutMode::Or: return screen | block;
    case PutMode::And: return screen & block;
  }
  return -1;
}

// A block captured from one place is put over a patterned screen elsewhere; each pixel must be
// the mode's combination of screen and block, and the pixels around the block must not change.
TEST(DisplayBlock, EveryPutModeCombinesBlockAndScreen) {
  struct Placement {
    int16_t screenMode, fromX, toX;
  };
  // The pairs cover equal and different bit positions in source and target. In mode 2, going from
  // 0 to 13 shifts the rows by 5 bits, while 3 to 3 needs no shift.
  const Placement placements[] = {{2, 3, 3}, {2, 0, 13}, {2, 5, 16}, {1, 1, 1}, {1, 0, 6}, {1, 2, 8}};
  const PutMode modes[] = {PutMode::Xor, PutMode::Pset, PutMode::Preset, PutMode::Or, PutMode::And};
  constexpr int width = 11, height = 3, fromY = 100, toY = 21;
  for (const Placement& p : placements)
    for (PutMode mode : modes) {
      MachineInMode m(p.screenMode);
      paintPattern(m, p.fromX, fromY, width, height, 1);
      // Four words a row are more than enough, since the 11 pixels take 22 bits or three bytes in
      // mode 1 and two bytes in mode 2.
      std::vector<int16_t> block(2 + 4 * height);
      captureBlock(m, p.fromX, fromY, int16_t(p.fromX + width - 1), fromY + height - 1, block);
      // The source is wiped after the capture, so the rest of the screen can be expected to be all
      // zero.
      fillBox(m, p.fromX, fromY, int16_t(p.fromX + width - 1), fromY + height - 1, 0);
      // The painted area is 40 pixels wide and one row taller than the block at top and bottom, so
      // damage just outside the block shows against a busy background.
      paintPattern(m, 0, toY - 1, 40, height + 2, 7);
      putBlock(m, p.toX, toY, block, mode);
      const int16_t colourMask = p.screenMode == 1 ? 3 : 1;
      SCOPED_TRACE("mode " + std::to_string(p.screenMode) + " put mode " +
                   std::to_string(int(mode)) + " from x " + std::to_string(p.fromX) + " to x " +
                   std::to_string(p.toX));
      // A pixel falls in one of three areas: outside the painted strip it is 0, in the strip but
      // beside the block it keeps the pattern, and inside the block it is the combination.
      expectScreen(m, [&](int x, int y) -> int {
        const bool painted = x < 40 && y >= toY - 1 && y < toY + height + 1;
        if (!painted) return 0;
        const int16_t screen = patternColour(m, x, y, 7);
        if (x < p.toX || x >= p.toX + width || y < toY || y >= toY + height) return screen;
        // The target position is moved back to where the pixel was captured. With fromX 5 and toX
        // 16, screen column 18 came from column 7.
        const int16_t source = patternColour(m, x - p.toX + p.fromX, y - toY + fromY, 1);
        return combined(mode, screen, source, colourMask);
      });
    }
}

// Blocks of at most one byte a row (a one-pixel column, a byte-wide strip) take their own way
// through capture and put: every width, every bit position in the screen byte, every put mode.
TEST(DisplayBlock, NarrowBlocksCombineAtEveryBitPosition) {
  const PutMode modes[] = {PutMode::Xor, PutMode::Pset, PutMode::Preset, PutMode::Or, PutMode::And};
  constexpr int height = 4, fromY = 100, toY = 21;
  for (const int16_t screenMode : {1, 2}) {
    const int pixelsPerByte = screenMode == 1 ? 4 : 8;
    for (int width = 1; width <= pixelsPerByte; ++width)
      for (int16_t toX = 0; toX < pixelsPerByte; ++toX)
        for (PutMode mode : modes) {
          // The capture start changes with the width, so captures are also tried from different
          // bit positions. In mode 2, width 3 gives 9 % 8 = 1.
          const int16_t fromX = int16_t(3 * width % pixelsPerByte);
          MachineInMode m(screenMode);
          paintPattern(m, fromX, fromY, width, height, 1);
          // No row is longer than one byte here, so one word a row is enough.
          std::vector<int16_t> block(2 + height);
          captureBlock(m, fromX, fromY, int16_t(fromX + width - 1), fromY + height - 1, block);
          fillBox(m, fromX, fromY, int16_t(fromX + width - 1), fromY + height - 1, 0);
          // The target reaches column 14 at most, so 20 columns of pattern leave a margin on its
          // right.
          paintPattern(m, 0, toY - 1, 20, height + 2, 7);
          putBlock(m, toX, toY, block, mode);
          const int16_t colourMask = screenMode == 1 ? 3 : 1;
          SCOPED_TRACE("mode " + std::to_string(screenMode) + " width " + std::to_string(width) +
                       " to x " + std::to_string(toX) + " put mode " + std::to_string(int(mode)));
          expectScreen(m, [&](int x, int y) -> int {
            const bool painted = x < 20 && y >= toY - 1 && y < toY + height + 1;
            if (!painted) return 0;
            const int16_t screen = patternColour(m, x, y, 7);
            if (x < toX || x >= toX + width || y < toY || y >= toY + height) return screen;
            const int16_t source = patternColour(m, x - toX + fromX, y - toY + fromY, 1);
            return combined(mode, screen, source, colourMask);
          });
        }
  }
}

TEST(DisplayBlock, XorTwiceRestoresTheScreen) {
  MachineInMode m(2);
  paintPattern(m, 0, 0, 64, 20, 3);
  std::vector<int16_t> block(2 + 3 * 10);
  captureBlock(m, 2, 2, 21, 11, block);
  const auto before = m.display.memory;
  // Called without a mode, putBlock combines by exclusive or, which undoes itself when repeated at
  // the same place. The check in between shows that the first put really drew something.
  putBlock(m, 5, 7, block);
  EXPECT_NE(m.display.memory, before);
  putBlock(m, 5, 7, block);
  EXPECT_EQ(m.display.memory, before);
}

TEST(DisplayBlock, SpareBitsOfARowAreIgnoredWhenDrawing) {
  // Three pixels wide, but the row byte has all eight bits set.
  const std::vector<int16_t> block{3, 1, 0x00FF};
  // At 8 the block starts a byte, at 5 it ends exactly on a byte boundary, and at 637 it ends at
  // the screen's edge. Spare bits that were drawn would light pixels after the third, or spill
  // past the row.
  for (int16_t x : {8, 5, 637}) {
    MachineInMode m(2);
    putBlock(m, x, 0, block, PutMode::Pset);
    expectScreen(m, [&](int px, int py) { return py == 0 && px >= x && px < x + 3 ? 1 : 0; });
  }
}

TEST(DisplayBlock, APutReachingPastTheScreenDrawsNothing) {
  struct Case {
    int16_t mode, width, x, y;
    bool fits;
  };
  // The block must fit completely: 632 + 8 is just 640, while 633 + 8 is one too many. The blocks
  // have two rows, so y 198 is the last that fits. In mode 1 the limit is 320, so width 3 fits at
  // 317.
  const Case cases[] = {
      {2, 8, 632, 0, true},   {2, 8, 633, 0, false}, {2, 5, 635, 10, true},
      {2, 5, 636, 10, false}, {2, 5, 3, 198, true},  {2, 5, 3, 199, false},
      {2, 5, -1, 0, false},   {2, 5, 0, -1, false},  {1, 3, 317, 0, true},
      {1, 3, 318, 0, false},  {1, 3, 1, 198, true},  {1, 3, 1, 199, false},
  };
  for (const Case& c : cases) {
    MachineInMode m(c.mode);
    fillBox(m, 0, 0, c.width - 1, 1, 3);
    std::vector<int16_t> block(2 + 2 * 2);
    captureBlock(m, 0, 0, int16_t(c.width - 1), 1, block);
    // The source is cleared from the screen so that any lit byte afterwards was drawn by the put.
    // A refused put must leave the screen dark and may not draw the part that would fit.
    clearScreen(m);
    EXPECT_EQ(errorOf([&] { putBlock(m, c.x, c.y, block, PutMode::Pset); }), c.fits ? noError : 5)
        << "mode " << c.mode << " width " << c.width << " at (" << c.x << "," << c.y << ")";
    EXPECT_EQ(litBytes(m) != 0, c.fits) << "mode " << c.mode << " at (" << c.x << "," << c.y << ")";
  }
}

TEST(DisplayBlock, PartOfABlockUsesTheGivenRowLength) {
  MachineInMode m(2);
  // 16 x 2 pixels, rows of two bytes: AA 55 / 0F F0.
  const std::vector<int16_t> block{16, 2, 0x55AA, int16_t(0xF00F)};
  // Only the first four bits of each row are drawn: 1010 from AA gives A0, and 0000 from 0F gives
  // 00. If the row length came from the four-bit width, the second row would start at 55 and show
  // 50.
  putBlockPart(m, 8, 4, block, 4, 2, 2, PutMode::Pset);
  EXPECT_EQ(m.display.memory[rowOffset(4) + 1], 0xA0);
  EXPECT_EQ(m.display.memory[rowOffset(5) + 1], 0x00);
  EXPECT_EQ(litBytes(m), 1);
  putBlockPart(m, 16, 5, block, 8, 2, 2, PutMode::Pset);
  EXPECT_EQ(m.display.memory[rowOffset(5) + 2], 0xAA);
  EXPECT_EQ(m.display.memory[rowOffset(6) + 2], 0x0F);
  // The A0 from the first put, AA and 0F make three lit bytes, so the 55 and F0 in the second byte
  // of each row were not drawn.
  EXPECT_EQ(litBytes(m), 3);
}

// Where a block starts and ends in its screen bytes decides how its rows are moved, so every start
// and every end within a byte is tried, with the widest block at both edges of the screen; each
// is held against the same block drawn pixel by pixel on a copy of the random screen.
struct BlockPlacement {
  int16_t x, width;
};

std::vector<BlockPlacement> placementsAtEveryEdge(int16_t screenMode) {
  const int perByte = screenMode == 1 ? 4 : 8, screen = screenMode == 1 ? 320 : 640;
  std::vector<BlockPlacement> placements;
  // Starts run through one whole byte and the first position of the next; widths run to one pixel
  // beyond two bytes. In mode 2 that makes 9 starts with 17 widths each.
  for (int x = 0; x < perByte + 1; ++x)
    for (int width = 1; width <= 2 * perByte + 1; ++width)
      placements.push_back({int16_t(x), int16_t(width)});
  // These blocks reach from their start to the right edge, and the next loop adds narrow ones that
  // end there, where a byte written too far would land in another row.
  for (int x : {0, 1, perByte - 1, 37}) placements.push_back({int16_t(x), int16_t(screen - x)});
  for (int width : {1, perByte - 1, perByte, perByte + 1, 53})
    placements.push_back({int16_t(screen - width), int16_t(width)});
  return placements;
}

// Finds one pixel in the block's own layout, where each row starts on a byte and the first pixel
// has the highest bits. In mode 1, pixel 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 =
// 4 and masked with 3.
int16_t blockPixel(const std::vector<int16_t>& block, int bits, int i, int row) {
  const int rowBytesInBlock = (block[0] + 7) / 8, bit = i * bits;
  const uint8_t byte = blockByte(block, 4 + row * rowBytesInBlock + bit / 8);
  return int16_t(byte >> (8 - bits - bit % 8) & ((1 << bits) - 1));
}

TEST(DisplayBlock, PutsMatchAPixelByPixelPutOnRandomScreens) {
  const PutMode modes[] = {PutMode::Xor, PutMode::Pset, PutMode::Preset, PutMode::Or, PutMode::And};
  // The fixed seed makes every run try the same blocks, so a failure can be repeated.
  std::mt19937 random(7);
  for (const int16_t screenMode : {1, 2}) {
    const int bits = screenMode == 1 ? 2 : 1, mask = (1 << bits) - 1;
    MachineInMode randomScreen(screenMode);
    fillRandom(randomScreen, 7);
    for (const BlockPlacement& at : placementsAtEveryEdge(screenMode))
      for (PutMode mode : modes) {
        MachineInMode m(screenMode);
        m.display.memory = randomScreen.display.memory;
        // The height is 1 to 4, and y is at most 200 - height, so the block always fits on the
        // screen.
        const int16_t height = int16_t(1 + random() % 4), y = int16_t(random() % (201 - height));
        // The extra word covers the half that the division drops when the data is an odd number of
        // bytes, such as three rows of one byte.
        std::vector<int16_t> block(2 + (at.width * bits + 7) / 8 * height / 2 + 1);
        for (int16_t& word : block) word = int16_t(random());  // spare bits set at random too
        // The size words are set after the random fill, which has written over them as well.
        block[0] = int16_t(at.width * bits);
        block[1] = height;
        MachineInMode reference(screenMode);
        reference.display.memory = m.display.memory;
        // The reference gets the same block one pixel at a time through getPixel and setPixel, so
        // it does not depend on how putBlock moves whole bytes.
        for (int row = 0; row < height; ++row)
          for (int i = 0; i < at.width; ++i) {
            const auto px = int16_t(at.x + i), py = int16_t(y + row);
            const int16_t screen = getPixel(reference, px, py);
            setPixel(reference, px, py,
                     combined(mode, screen, blockPixel(block, bits, i, row), int16_t(mask)) & mask);
          }
        putBlock(m, at.x, y, block, mode);
        // All of the memory is compared, so a change outside the block or in the unused stretches
        // fails too.
        ASSERT_EQ(m.display.memory, reference.display.memory)
            << "mode " << screenMode << " put mode " << int(mode) << " at x " << at.x << " width "
            << at.width;
      }
  }
}

TEST(DisplayBlock, CapturesMatchThePixelsOnRandomScreens) {
  std::mt19937 random(11);
  for (const int16_t screenMode : {1, 2}) {
    const int bits = screenMode == 1 ? 2 : 1;
    MachineInMode m(screenMode);
    fillRandom(m, 11);
    for (const BlockPlacement& at : placementsAtEveryEdge(screenMode)) {
      const int16_t height = int16_t(1 + random() % 4), y = int16_t(random() % (201 - height));
      const int rowBytesInBlock = (at.width * bits + 7) / 8;
      // There is at least one word more than the capture needs, filled with A5, so that writing
      // beyond the end of the block can be seen.
      std::vector<int16_t> block(2 + (rowBytesInBlock * height + 1) / 2 + 1, int16_t(0xA5A5));
      captureBlock(m, at.x, y, int16_t(at.x + at.width - 1), int16_t(y + height - 1), block);
      SCOPED_TRACE("mode " + std::to_string(screenMode) + " x " + std::to_string(at.x) + " width " +
                   std::to_string(at.width));
      EXPECT_EQ(block[0], at.width * bits);
      EXPECT_EQ(block[1], height);
      for (int row = 0; row < height; ++row) {
        for (int i = 0; i < at.width; ++i)
          ASSERT_EQ(blockPixel(block, bits, i, row),
                    getPixel(m, int16_t(at.x + i), int16_t(y + row)))
              << "pixel " << i << " of row " << row;
        // The last byte of a row may have bits left over, and the capture must clear them. Width 3
        // in mode 1 uses 6 bits, so the lowest 2 must be zero; when none are spare the mask is 0.
        const int spare = rowBytesInBlock * 8 - at.width * bits;
        EXPECT_EQ(blockByte(block, 4 + (row + 1) * rowBytesInBlock - 1) & ((1 << spare) - 1), 0);
      }
      const int used = 4 + rowBytesInBlock * height;
      // Counting goes by bytes, so when the data ends in the middle of a word the other half of
      // that word must also be unchanged.
      for (int i = used; i < int(block.size()) * 2; ++i) EXPECT_EQ(blockByte(block, i), 0xA5) << i;
    }
  }
}

// --- text ---

TEST(DisplayText, LocateAcceptsOnlyCellsOfTheScreen) {
  struct Case {
    int16_t mode, row, column;
    bool fits;
  };
  // Mode 1 has 40 columns and the other two have 80; all have 25 rows, and counting starts at 1.
  const Case cases[] = {{1, 1, 1, true},   {1, 25, 40, true}, {1, 1, 41, false}, {1, 0, 1, false},
                        {1, 26, 1, false}, {1, 1, 0, false},  {2, 25, 80, true}, {2, 1, 81, false},
                        {0, 25, 80, true}, {0, 1, 81, false}, {0, 26, 1, false}};
  for (const Case& c : cases) {
    MachineInMode m(c.mode);
    EXPECT_EQ(errorOf([&] { locateText(m, c.row, c.column); }), c.fits ? noError : 5)
        << "mode " << c.mode << " " << c.row << "," << c.column;
    if (c.fits) {
      EXPECT_EQ(m.display.textRow, c.row);
      EXPECT_EQ(m.display.textColumn, c.column);
    }
  }
}

TEST(DisplayText, GlyphsAreDrawnInTheTextColourOnColourZero) {
  for (int16_t mode : {1, 2}) {
    MachineInMode m(mode);
    // In mode 1 the right corner is clamped to 319, so one call fills the screen in both modes.
    fillBox(m, 0, 0, 639, 199, mode == 1 ? 2 : 1);  // unlit glyph pixels must become colour 0
    locateText(m, 3, 5);
    printText(m, "A");
    EXPECT_EQ(m.display.textColumn, 6);
    const Glyph& glyph = fontGlyph('A');
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j)
        EXPECT_EQ(getPixel(m, int16_t(32 + j), int16_t(16 + i)),
                  glyph[i] & (0x80 >> j) ? textColour(m.display) : 0)
            << "mode " << mode << " glyph pixel " << i << "," << j;
    // Reading the cell back has to recognise the character from its pixels.
    EXPECT_EQ(cellCharacter(m, 3, 5), 'A');
  }
}

// Every glyph written into a cell against the same glyph set pixel by pixel, on a screen busy in
// every colour of the mode, at the corners and edges of the screen, on the bottom row and at odd
// and even columns: the cell shows the glyph in the text colour on colour 0, and nothing else on
// the screen changes.
TEST(DisplayText, EveryGlyphIsDrawnAsSettingItsPixelsWouldDrawIt) {
  struct Place {
    int16_t row, column;  // column 0 is the last column of the mode
  };
  const Place places[] = {{1, 1}, {1, 0}, {2, 2}, {12, 17}, {13, 30}, {24, 1}, {25, 1}, {25, 0}};
  for (int16_t mode : {1, 2}) {
    MachineInMode drawn(mode), reference(mode);
    // Only the first screen is painted; the second receives the same picture inside the loop,
    // before each character.
    paintPattern(drawn, 0, 0, screenWidth(drawn.display), 200, mode);
    const auto picture = drawn.display.memory;
    for (const Place& place : places) {
      const int16_t column = place.column != 0 ? place.column : textColumns(drawn.display);
      for (int code = 0; code < 256; ++code) {
        // Both screens go back to the picture for every character, so a difference comes from this
        // glyph and not from an earlier one.
        drawn.display.memory = reference.display.memory = picture;
        writeCell(drawn, place.row, column, static_cast<uint8_t>(code));
        const Glyph& glyph = fontGlyph(static_cast<uint8_t>(code));
        for (int i = 0; i < 8; ++i)
          for (int j = 0; j < 8; ++j)
            setPixel(reference, int16_t((column - 1) * 8 + j), int16_t((place.row - 1) * 8 + i),
                     glyph[i] & (0x80 >> j) ? textColour(reference.display) : 0);
        const auto& memory = drawn.display.memory;
        const auto differs =
            std::mismatch(memory.begin(), memory.end(), reference.display.memory.begin()).first;
        // When the screens are equal the search runs to the end of memory, so its distance is the
        // memory size. Otherwise the distance names the first wrong byte.
        ASSERT_EQ(differs - memory.begin(), videoMemorySize)
            << "first byte that differs; mode " << mode << " row " << place.row << " column "
            << column << " code " << code;
      }
    }
  }
}

TEST(DisplayText, PrintingWrapsAtTheEndOfARow) {
  for (int16_t mode : {0, 1, 2}) {
    MachineInMode m(mode);
    const int16_t last = textColumns(m.display);
    locateText(m, 2, last);
    // The X takes the last cell of row 2, the Y goes to the first cell of row 3, and the cursor
    // stops after it in column 2.
    printText(m, "XY");
    EXPECT_EQ(cellCharacter(m, 2, last), 'X') << "mode " << mode;
    EXPECT_EQ(cellCharacter(m, 3, 1), 'Y') << "mode " << mode;
    EXPECT_EQ(m.display.textRow, 3);
    EXPECT_EQ(m.display.textColumn, 2);
  }
}

void writeAt(Machine& m, int16_t row, std::string_view text) {
  locateText(m, row, 1);
  printText(m, text);
}

TEST(DisplayText, NewLineBelowRow23ScrollsRowsOneTo24AndKeepsRow25) {
  for (int16_t mode : {0, 1, 2}) {
    // A new line from row 25 behaves as one from row 24: the text above moves up and the cursor
    // goes to row 24, not below it.
    for (int16_t fromRow : {24, 25}) {
      MachineInMode m(mode);
      writeAt(m, 1, "first");
      writeAt(m, 2, "second");
      writeAt(m, 24, "last");
      writeAt(m, 25, "keys");
      locateText(m, fromRow, 3);
      newLine(m);
      SCOPED_TRACE("mode " + std::to_string(mode) + " from row " + std::to_string(fromRow));
      EXPECT_EQ(rowText(m, 1), "second");
      EXPECT_EQ(rowText(m, 23), "last");
      // Row 24 is cleared once its text has moved to row 23, so "last" may not show twice.
      EXPECT_EQ(rowText(m, 24), "");
      EXPECT_EQ(rowText(m, 25), "keys");
      EXPECT_EQ(m.display.textRow, 24);
      EXPECT_EQ(m.display.textColumn, 1);
    }
  }
  MachineInMode m(2);
  // From row 23 there is still a row to move to, so the cursor goes down and the scroll count
  // stays at zero.
  locateText(m, 23, 1);
  newLine(m);
  EXPECT_EQ(m.display.textRow, 24);
  EXPECT_EQ(m.display.scrolls, 0u);
}

TEST(DisplayText, ScrollingMovesDrawingsWithTheText) {
  MachineInMode m(2);
  setPixel(m, 0, 0, 1);
  setPixel(m, 3, 9, 1);     // row 2
  setPixel(m, 5, 195, 1);   // row 25
  locateText(m, 24, 1);
  newLine(m);
  // Scrolling moves the picture up by 8 pixels: (3,9) comes to (3,1), and (0,0) leaves at the top.
  // Row 25 covers pixel rows 192 to 199, so (5,195) stays.
  expectScreen(m, [](int x, int y) { return (x == 3 && y == 1) || (x == 5 && y == 195) ? 1 : 0; });
}

TEST(DisplayText, CellsThatAreNotTextReadAsTilde) {
  MachineInMode m(1);
  writeAt(m, 1, "ab");
  locateText(m, 1, 10);
  printText(m, "c");
  // Pixel column 100 lies in the thirteenth cell, since 100 / 8 is 12 and cells count from 1.
  setPixel(m, 100, 0, 1);  // a colour that text never has, in row 1 column 13
  EXPECT_EQ(rowText(m, 1), "ab       c  ~");
  // An unknown cell gives code 0 here and a tilde in rowText, while an empty cell reads as a
  // blank.
  EXPECT_EQ(cellCharacter(m, 1, 13), 0);
  EXPECT_EQ(cellCharacter(m, 1, 4), ' ');

  MachineInMode high(2);
  Glyph corner{};
  corner[7] = 0x01;  // one lit pixel in the cell's corner is no character of the font
  // The test first makes sure that no character looks like this single pixel; otherwise the cell
  // would rightly be read as that character.
  for (int code = 0; code < 256; ++code) ASSERT_NE(fontGlyph(uint8_t(code)), corner) << code;
  setPixel(high, 7, 7, 1);
  EXPECT_EQ(rowText(high, 1), "~");
}

TEST(DisplayText, TextModeKeepsItsOwnBuffer) {
  MachineInMode m(0);
  writeAt(m, 5, "plain text");
  // Text in mode 0 goes only to the text buffer and lights nothing in video memory.
  EXPECT_EQ(litBytes(m), 0);
  EXPECT_EQ(rowText(m, 5), "plain text");
  // This cell follows the ten printed characters and still holds the 0 from the mode change, which
  // must read as a blank.
  EXPECT_EQ(cellCharacter(m, 5, 11), ' ');
}

TEST(DisplayText, PrintZonesStartEvery14Columns) {
  struct Case {
    int16_t mode, from, row, column;
  };
  // Zones start at 1, 15, 29, 43, 57 and 71, and from a zone's first column the cursor moves on a
  // whole zone, 15 to 29. After 71 the next would be 85, beyond column 80, so the cursor goes to
  // the next row. With 40 columns this happens after 29.
  const Case cases[] = {{2, 1, 3, 15},  {2, 14, 3, 15}, {2, 15, 3, 29}, {2, 30, 3, 43},
                        {2, 70, 3, 71}, {2, 71, 4, 1},  {1, 28, 3, 29}, {1, 29, 4, 1}};
  for (const Case& c : cases) {
    MachineInMode m(c.mode);
    locateText(m, 3, c.from);
    nextPrintZone(m);
    EXPECT_EQ(m.display.textRow, c.row) << "mode " << c.mode << " from " << c.from;
    EXPECT_EQ(m.display.textColumn, c.column) << "mode " << c.mode << " from " << c.from;
  }
}

TEST(DisplayText, NumbersArePrintedAtTheCursor) {
  struct Case {
    std::function<void(Machine&)> print;
    std::string form;
  };
  const Case cases[] = {
      {[](Machine& m) { printNumber(m, int16_t(-12)); }, printForm(int16_t(-12))},
      {[](Machine& m) { printNumber(m, 2.5f); }, printForm(2.5f)},
      {[](Machine& m) { printFormatted(m, "###.#", 3.25f); }, formattedForm("###.#", 3.25f)},
  };
  for (const Case& c : cases) {
    MachineInMode m(2);
    locateText(m, 4, 7);
    c.print(m);
    // Six blanks stand before column 7. Blanks at the end of the number's form are cut from the
    // expected text because rowText does not return them.
    EXPECT_EQ(rowText(m, 4), std::string(6, ' ') + c.form.substr(0, c.form.find_last_not_of(' ') + 1));
    // The cursor does count those blanks, so it must have moved by the full length of the form.
    EXPECT_EQ(m.display.textColumn, 7 + int(c.form.size())) << c.form;
  }
}

}  // namespace
