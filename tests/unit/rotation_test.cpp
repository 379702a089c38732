// Turning and scaling on a program built in memory: the pixel list as the scan leaves it in
// figureBlock, the full list and the held block it costs, and where the turned and scaled copies
// land, in both screen ratios of the edge cases.
#include "modify/rotation.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "platform/display.h"
#include "session/session_state.h"
#include "pixel_sets.h"
#include "test_support.h"

namespace {

// A program in the 320-pixel mode with a screen ratio of 1 and the given pixels drawn; nothing
// feeds its keyboard, so a turn never sees a key between its steps.
std::unique_ptr<Program> programWith(const Pixels& pixels, int16_t mode = 1) {
  auto p = std::make_unique<Program>();
  setScreenMode(p->machine, mode);
  p->state.screenMode = mode;
  for (const auto& [x, y, colour] : pixels)
    setPixel(p->machine, int16_t(x), int16_t(y), int16_t(colour));
  return p;
}

void markRectangle(Program& p, float left, float top, float right, float bottom) {
  p.state.anchorX = left;
  p.state.anchorY = top;
  p.state.farCornerX = right;
  p.state.farCornerY = bottom;
}

void setPivot(Program& p, float x, float y) {
  p.state.mods.pivotX = x;
  p.state.mods.pivotY = y;
}

// The drawing area: rows 192 to 199 hold row 25, where the turn writes its step.
Pixels litPixels(const Machine& m) {
  Pixels lit;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < screenWidth(m.display); ++x)
      if (const int colour = getPixel(m, int16_t(x), int16_t(y)); colour != 0) lit.insert({x, y, colour});
  return lit;
}

// The list entries from word 10000 down to the last one stored.
std::vector<int> listOf(const SessionState& s) {
  return {s.figureBlock.rbegin() + 1, s.figureBlock.rend() - s.turn.pixelListNext - 1};
}

// --- the scan ---

TEST(RotationScan, RecordsEachRowOnceBeforeItsPixelsAndErasesUnlessTold) {
  const Pixels figure = {{12, 5, 2}, {10, 5, 2}, {11, 7, 2}, {11, 6, 3}, {30, 5, 2}};
  for (const bool removeOld : {true, false}) {
    auto p = programWith(figure);
    p->state.currentColour = 2;
    p->state.eraseColour = 1;
    markRectangle(*p, 10, 5, 12, 7);
    scanFigure(*p, removeOld);
    EXPECT_EQ(listOf(p->state), (std::vector<int>{-6, 10, 12, -8, 11})) << removeOld;
    EXPECT_EQ(p->state.turn.pixelListNext, 9995);
    EXPECT_EQ(p->state.figureBlock[10001], 0);
    const Pixels erased = {{10, 5, 1}, {12, 5, 1}, {11, 7, 1}, {11, 6, 3}, {30, 5, 2}};
    EXPECT_EQ(litPixels(p->machine), removeOld ? erased : figure) << removeOld;
  }
}

TEST(RotationScan, AllColoursTakesColoursOneToThreeInTheFourColourModeOnly) {
  const Pixels figure = {{1, 1, 3}, {2, 1, 1}, {1, 2, 2}};
  auto four = programWith(figure);
  four->state.currentColour = 3;
  four->state.mods.allColours = 1;
  markRectangle(*four, 0, 0, 3, 3);
  scanFigure(*four, false);
  EXPECT_EQ(listOf(four->state), (std::vector<int>{-2, 2, 800, -3, 1, 800, -2, 1}));
  EXPECT_EQ(four->state.figureBlock[10001], 1);
  EXPECT_EQ(four->state.currentColour, 1) << "the walk starts at colour 1";

  auto two = programWith({{1, 1, 1}, {2, 2, 1}}, 2);
  two->state.mods.allColours = 1;
  markRectangle(*two, 0, 0, 3, 3);
  scanFigure(*two, false);
  EXPECT_EQ(listOf(two->state), (std::vector<int>{-2, 1, -3, 2}));
  EXPECT_EQ(two->state.mods.allColours, 0);
  EXPECT_EQ(two->state.figureBlock[10001], 0);
}

// 80 pixels a row take 81 entries: the 9 999th entry is pixel 34 of the 124th row, which stays.
Pixels filledRows(int left, int top, int width, int rows, int colour) {
  Pixels pixels;
  for (int y = top; y < top + rows; ++y)
    for (int x = left; x < left + width; ++x) pixels.insert({x, y, colour});
  return pixels;
}

TEST(RotationScan, AFullListEndsThePassAndKeepsItsLastPixel) {
  auto p = programWith(filledRows(100, 20, 80, 150, 1));
  markRectangle(*p, 100, 20, 179, 169);
  scanFigure(*p, true);
  EXPECT_EQ(p->state.turn.pixelListNext, 1);
  EXPECT_EQ(p->state.figureBlock[2], 134);
  EXPECT_EQ(p->state.figureBlock[2 + 35], -(20 + 123 + 1));
  EXPECT_EQ(getPixel(p->machine, 133, 143), 0);
  EXPECT_EQ(getPixel(p->machine, 134, 143), 1) << "the pixel that filled the list is not erased";
  EXPECT_EQ(getPixel(p->machine, 135, 143), 1);
}

// Colour 1 leaves exactly two free entries: colour 2's entry and its first pixel take words 1
// and 0, and the scan ends there instead of writing outside the array.
TEST(RotationScan, AllColoursEndsTheScanWhenTheListIsFull) {
  Pixels figure = filledRows(0, 0, 80, 123, 1);
  for (const Pixel& pixel : filledRows(0, 123, 34, 1, 1)) figure.insert(pixel);
  for (const Pixel& pixel : filledRows(3, 150, 5, 2, 2)) figure.insert(pixel);
  for (const Pixel& pixel : filledRows(0, 160, 5, 1, 3)) figure.insert(pixel);
  auto p = programWith(figure);
  p->state.mods.allColours = 1;
  markRectangle(*p, 0, 0, 79, 191);
  scanFigure(*p, true);
  EXPECT_EQ(p->state.turn.pixelListNext, -1);
  EXPECT_EQ(p->state.figureBlock[2], 800);
  EXPECT_EQ(p->state.figureBlock[1], -151);
  EXPECT_EQ(p->state.figureBlock[0], 3);
  EXPECT_EQ(getPixel(p->machine, 3, 150), 2) << "the pixel that filled the list stays";
  EXPECT_EQ(getPixel(p->machine, 4, 150), 2);
  EXPECT_EQ(getPixel(p->machine, 0, 160), 3) << "no pass of colour 3";
}

TEST(RotationScan, AListThatReachesTheHeldBlockTakesItAsLost) {
  struct Case {
    Pixels figure;
    bool lost;
  };
  const Case cases[] = {{{{5, 5, 1}}, false}, {filledRows(100, 20, 80, 150, 1), true}};
  for (const Case& c : cases) {
    auto p = programWith(c.figure);
    p->state.figureBlock[0] = 16;
    p->state.figureBlock[1] = 2;
    p->state.copy.copyState = CopyState::held;
    p->state.copy.savedCopyState = CopyState::held;
    markRectangle(*p, 0, 0, 200, 191);
    scanFigure(*p, false);
    const CopyState expected = c.lost ? CopyState::empty : CopyState::held;
    EXPECT_EQ(p->state.copy.copyState, expected) << c.lost;
    EXPECT_EQ(p->state.copy.savedCopyState, expected) << c.lost;
  }
}

// --- the turn ---

constexpr float degrees = 3.141593f / 180;

const Pixels lShape = {{100, 90, 1}, {100, 91, 1}, {100, 92, 1}, {101, 92, 1}, {104, 95, 1}};

TEST(RotationTurn, EachStepDrawsACopyTurnedClockwiseFromTheRecordedFigure) {
  struct Case {
    float steps;
    Pixels lit;  // the figure erased
  };
  const Case cases[] = {
      {4, joined({turned(lShape, 100, 100, 1), turned(lShape, 100, 100, 2),
                  turned(lShape, 100, 100, 3), lShape})},
      {2.5f, joined({turned(lShape, 100, 100, 1), turned(lShape, 100, 100, 2)})},
      {0, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    auto p = programWith(lShape);
    markRectangle(*p, 95, 85, 110, 99);
    setPivot(*p, 100, 100);
    p->state.rotationSteps = c.steps;
    scanFigure(*p, true);
    drawTurn(*p, 90 * degrees);
    EXPECT_EQ(litPixels(p->machine), c.lit) << c.steps;
  }
}

TEST(RotationTurn, TheScreenRatioMakesAQuarterTurnSquareInPixelWidths) {
  auto p = programWith({{110, 50, 1}});
  p->state.screenRatio = 2;
  markRectangle(*p, 110, 50, 110, 50);
  setPivot(*p, 100, 50);
  scanFigure(*p, true);
  drawTurn(*p, 90 * degrees);
  EXPECT_EQ(litPixels(p->machine), (Pixels{{100, 55, 1}}));
}

// A list in all colours is drawn in its colours and leaves colour 1 current; a list of one colour
// is drawn in the current colour.
TEST(RotationTurn, TheListsColoursOrTheCurrentColour) {
  const Pixels figure = {{101, 100, 3}, {102, 100, 2}};
  auto all = programWith(figure);
  all->state.mods.allColours = 1;
  markRectangle(*all, 100, 100, 102, 100);
  setPivot(*all, 100, 100);
  scanFigure(*all, true);
  drawTurn(*all, 90 * degrees);
  EXPECT_EQ(litPixels(all->machine), (Pixels{{100, 101, 3}, {100, 102, 2}}));
  EXPECT_EQ(all->state.currentColour, 1);

  auto one = programWith(figure);
  one->state.currentColour = 3;
  markRectangle(*one, 100, 100, 102, 100);
  setPivot(*one, 100, 100);
  scanFigure(*one, true);
  one->state.currentColour = 1;
  drawTurn(*one, 90 * degrees);
  EXPECT_EQ(litPixels(one->machine), (Pixels{{100, 101, 1}, {102, 100, 2}}));
}

// A far pivot puts the copy where no 16-bit position reaches: it is not drawn, and no error comes.
TEST(RotationTurn, PositionsBeyondSixteenBitsAreNotDrawn) {
  auto p = programWith({{10, 10, 1}});
  markRectangle(*p, 10, 10, 10, 10);
  setPivot(*p, 1e6f, 10);
  scanFigure(*p, true);
  EXPECT_EQ(errorOf([&] { drawTurn(*p, 90 * degrees); }), noError);
  EXPECT_EQ(litPixels(p->machine), Pixels{});
}

// --- the scaling ---

TEST(RotationScaling, TheFactorDividesTheDistancesFromThePivot) {
  struct Case {
    float factor;
    Pixels lit;
  };
  const Case cases[] = {
      {2, {{105, 100, 1}, {100, 105, 1}, {95, 95, 1}}},
      {0.5f, {{120, 100, 1}, {100, 120, 1}, {80, 80, 1}}},
      {-1, {{90, 100, 1}, {100, 90, 1}, {110, 110, 1}}},
      {1e-30f, {}},  // every copy lies beyond any 16-bit position
  };
  for (const Case& c : cases) {
    auto p = programWith({{110, 100, 1}, {100, 110, 1}, {90, 90, 1}});
    markRectangle(*p, 90, 90, 110, 110);
    setPivot(*p, 100, 100);
    scanFigure(*p, true);
    EXPECT_EQ(errorOf([&] { drawScaled(*p, c.factor); }), noError) << c.factor;
    EXPECT_EQ(litPixels(p->machine), c.lit) << c.factor;
  }
}

TEST(RotationScaling, AFactorOfZeroIsADivisionByZero) {
  auto p = programWith({{110, 100, 1}});
  markRectangle(*p, 110, 100, 110, 100);
  setPivot(*p, 100, 100);
  scanFigure(*p, true);
  EXPECT_EQ(errorOf([&] { drawScaled(*p, 0); }), int16_t(ErrorNumber::divisionByZero));
}

TEST(RotationScaling, AllColoursEndsAtTheLastColourDrawn) {
  auto p = programWith({{101, 100, 1}, {102, 100, 3}});
  p->state.mods.allColours = 1;
  markRectangle(*p, 100, 100, 102, 100);
  setPivot(*p, 100, 100);
  scanFigure(*p, true);
  drawScaled(*p, 0.5f);
  EXPECT_EQ(litPixels(p->machine), (Pixels{{102, 100, 1}, {104, 100, 3}}));
  EXPECT_EQ(p->state.currentColour, 3);
}

}  // namespace
