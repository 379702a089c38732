// Turning and scaling on a program built in memory: the pixel list as the scan leaves it in
// figureBlock, the full list and the held block it costs, and where the turned and scaled copies
// land, in both screen ratios of the edge cases.
#include "modify/rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "session/session_state.h"
#include "pixel_sets.h"
#include "random_screens.h"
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

// With colour 2 missing, colour 3's entry takes word 1 and its row word 0: its first pixel would
// go below the array, which fails as the machine's array does, the word before it untouched.
TEST(RotationScan, APixelBelowTheFirstWordIsASubscriptOutOfRange) {
  Pixels figure = filledRows(0, 0, 80, 123, 1);
  for (const Pixel& pixel : filledRows(0, 123, 34, 1, 1)) figure.insert(pixel);
  for (const Pixel& pixel : filledRows(0, 160, 5, 1, 3)) figure.insert(pixel);
  auto p = programWith(figure);
  p->state.mods.allColours = 1;
  p->state.cursorBlock.back() = 77;
  markRectangle(*p, 0, 0, 79, 191);
  EXPECT_EQ(errorOf([&] { scanFigure(*p, true); }), int16_t(ErrorNumber::subscriptOutOfRange));
  EXPECT_EQ(p->state.figureBlock[2], 800);
  EXPECT_EQ(p->state.figureBlock[1], 800);
  EXPECT_EQ(p->state.figureBlock[0], -161);
  EXPECT_EQ(p->state.cursorBlock.back(), 77);
  EXPECT_EQ(getPixel(p->machine, 0, 160), 3) << "the pixel that did not fit is not erased";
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

// The real just below a half, the one place that a half added rounds up to a whole number, is
// taken to 0 as cint takes it: down after a quarter turn of a pixel half a row below the pivot,
// across when the distances are divided to nothing and leave every pixel at the pivot.
TEST(RotationTurn, APlaceJustBelowAHalfRoundsDown) {
  const float belowHalf = std::nextafter(0.5f, 0.0f);
  auto turned = programWith({{100, 1, 1}});
  markRectangle(*turned, 100, 1, 100, 1);
  setPivot(*turned, 100, 0.5f);
  turned->state.rotationSteps = 1;
  scanFigure(*turned, true);
  const float quarter = 1.5707964f;
  ASSERT_EQ(0.5f + std::cos(quarter) * 0.5f, belowHalf);
  drawTurn(*turned, quarter);
  EXPECT_EQ(litPixels(turned->machine), (Pixels{{100, 0, 1}}));

  auto scaled = programWith({{110, 100, 1}, {100, 110, 1}});
  markRectangle(*scaled, 90, 90, 110, 110);
  setPivot(*scaled, belowHalf, 50);
  scanFigure(*scaled, true);
  drawScaled(*scaled, 1e30f);
  EXPECT_EQ(litPixels(scaled->machine), (Pixels{{0, 50, 1}}));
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

// --- against the scan and the walk pixel by pixel ---

// The scan as described, with getPixel and setPixel.
void scanByPixels(Program& p, bool removeOld) {
  SessionState& s = p.state;
  s.turn.pixelListNext = 10000;
  const int16_t heldWords = figureWords(s);
  if (s.mods.allColours != 0) {
    if (s.screenMode == 1) s.currentColour = 1;
    else s.mods.allColours = 0;
  }
  s.figureBlock[10001] = s.mods.allColours;
  const auto store = [&](int16_t v) {
    if (s.turn.pixelListNext < 0) raiseError(ErrorNumber::subscriptOutOfRange);
    s.figureBlock[s.turn.pixelListNext--] = v;
  };
  for (;;) {
    std::optional<int16_t> erase;
    bool full = false;
    for (int y = cint(s.anchorY); y <= cint(s.farCornerY) && !full; ++y) {
      bool rowStored = false;
      for (int x = cint(s.anchorX); x <= cint(s.farCornerX) && !full; ++x) {
        if (getPixel(p.machine, int16_t(x), int16_t(y)) != s.currentColour) continue;
        if (!rowStored) store(int16_t(-(y + 1)));
        rowStored = true;
        store(int16_t(x));
        full = s.turn.pixelListNext < 2;
        if (full || !removeOld) continue;
        if (!erase) erase = cint(s.eraseColour);
        setPixel(p.machine, int16_t(x), int16_t(y), *erase);
      }
    }
    if (full || s.mods.allColours == 0 || s.currentColour >= 3) break;
    ++s.currentColour;
    store(800);
  }
  if (heldWords > s.turn.pixelListNext) s.copy.copyState = s.copy.savedCopyState = CopyState::empty;
  if (s.figureBlock[10001] != 0) s.currentColour = 1;
}

void plotByPixels(Program& p, float x, float y) {
  if (!(x > -32768.5f && x < 32767.5f) || !(y > -32768.5f && y < 32767.5f)) return;
  setPixel(p.machine, cint(x), cint(y), p.state.currentColour);
}

// The turn's steps as described, each written at row 25 before it is drawn.
void turnByPixels(Program& p, float angleStep) {
  SessionState& s = p.state;
  for (float k = 1; k <= s.rotationSteps; k += 1) {
    locateText(p.machine, 25, int16_t(s.promptColumn + 24));
    printNumber(p.machine, k);
    const float theta = k * angleStep, c = std::cos(theta), sn = std::sin(theta);
    const float q = s.mods.pivotY * s.screenRatio;
    float rowC = 0, rowS = 0;
    for (int i = 10000; i > s.turn.pixelListNext; --i) {
      const int16_t v = s.figureBlock[i];
      if (v == 800) {
        ++s.currentColour;
      } else if (v < 0) {
        const float d = (float(-v - 1) - s.mods.pivotY) * s.screenRatio;
        rowC = c * d;
        rowS = sn * d;
      } else {
        const float e = v - s.mods.pivotX;
        plotByPixels(p, c * e + s.mods.pivotX - rowS, divideReal(sn * e + q + rowC, s.screenRatio));
      }
    }
    if (s.figureBlock[10001] != 0) s.currentColour = 1;
  }
}

void scaleByPixels(Program& p, float factor) {
  SessionState& s = p.state;
  float y = 0;
  for (int i = 10000; i > s.turn.pixelListNext; --i) {
    const int16_t v = s.figureBlock[i];
    if (v == 800) ++s.currentColour;
    else if (v < 0) y = divideReal(float(-v - 1) - s.mods.pivotY, factor) + s.mods.pivotY;
    else plotByPixels(p, divideReal(v - s.mods.pivotX, factor) + s.mods.pivotX, y);
  }
}

struct Figure {
  int16_t mode;
  double lit;
  float left, top, right, bottom;
  int16_t colour, allColours;
  bool removeOld;
  float eraseColour, pivotX, pivotY, ratio;
};

// The program and its reference twin, built the same way.
void setUp(Program& p, const Figure& f, unsigned seed) {
  setScreenMode(p.machine, f.mode);
  p.state.screenMode = f.mode;
  fillRandom(p.machine, seed, f.lit);
  SessionState& s = p.state;
  s.anchorX = f.left, s.anchorY = f.top, s.farCornerX = f.right, s.farCornerY = f.bottom;
  s.currentColour = f.colour, s.mods.allColours = f.allColours, s.eraseColour = f.eraseColour;
  s.mods.pivotX = f.pivotX, s.mods.pivotY = f.pivotY, s.screenRatio = f.ratio;
  s.figureBlock[0] = 16, s.figureBlock[1] = 3;
  s.copy.copyState = s.copy.savedCopyState = CopyState::held;
}

::testing::AssertionResult sameTurnState(const Program& actual, const Program& expected) {
  const SessionState &a = actual.state, &e = expected.state;
  if (a.turn.pixelListNext != e.turn.pixelListNext)
    return ::testing::AssertionFailure()
           << "list ends at " << a.turn.pixelListNext << ", reference " << e.turn.pixelListNext;
  for (int i = 10001; i > a.turn.pixelListNext && i >= 0; --i)
    if (a.figureBlock[i] != e.figureBlock[i])
      return ::testing::AssertionFailure() << "list word " << i << " is " << a.figureBlock[i]
                                           << ", reference " << e.figureBlock[i];
  if (a.currentColour != e.currentColour || a.copy.copyState != e.copy.copyState)
    return ::testing::AssertionFailure()
           << "colour " << a.currentColour << " or block state differs";
  return ::testing::AssertionSuccess();
}

const Figure figures[] = {
    {1, 0.1, 40, 30, 90, 80, 2, 0, true, 0, 60, 60, 1},
    {1, 0.3, 0, 0, 319, 191, 1, 1, true, 0, 160, 96, 1.2f},  // the list fills in colour 1
    {1, 0.05, 100, 50, 180, 120, 3, 1, false, 0, 140.5f, 85.5f, 2},
    {1, 0.2, -5, -3, 20, 10, 1, 0, true, 2, 5, 5, 1},  // a rectangle reaching off the screen
    {1, 0.2, 300, 150, 340, 230, 2, 1, true, 3, 310, 170, 0.8f},
    {2, 0.1, 0, 0, 639, 199, 1, 0, true, 0, 320, 100, 1},  // the list fills
    {2, 0.02, 500, 20, 639, 90, 0, 1, true, 1, 600, 60,
     2.4f},                                                 // all colours, only one in this mode
    {2, 0.3, 10, 10, 30, 30, 1, 0, true, 7, 20, 20, 1},     // an erase colour out of range
    {1, 0.3, 10, 10, 30, 30, 1, 0, true, 1e9f, 20, 20, 1},  // one that overflows
    {1, 0.3, 10, 10, 30, 30, 3, 0, false, 0, 1e6f, 20, 1},  // a pivot far off
    {1, 0.3, 10, 10, 60, 60, 1, 0, true, 0, 30, 30, 0},     // a screen ratio of 0
    {1, 1, 0, 0, 319, 199, 1, 1, true, 2, 100, 100, 1},     // crowded: the list fills mid-word
    {2, 0.9, 3, 0, 636, 199, 1, 0, false, 0, 300, 90, 1.3f},
    {2, 1, 0, 0, 639, 199, 1, 0, false, 0, 320, 100, 1},  // whole rows of 640 pixels kept
    {2, 1, 10, 0, 109, 199, 1, 0, true, 0, 60, 100, 1},   // 99 rows of 101 entries fill it
};

TEST(RotationOnRandomScreens, TheScanAndTheTurnMatchOnePixelAtATime) {
  struct Turn {
    float steps, degrees;
  };
  const Turn turns[] = {{1, 90}, {3, 37}, {2, -125.5f}};
  unsigned seed = 40;
  for (const Figure& f : figures)
    for (const Turn& t : turns) {
      Program p, reference;
      setUp(p, f, ++seed);
      setUp(reference, f, seed);
      const std::string what = "mode " + std::to_string(f.mode) + " rectangle " +
                               std::to_string(f.left) + "," + std::to_string(f.top) + " turn " +
                               std::to_string(t.degrees);
      const int16_t scanError = errorOf([&] { scanFigure(p, f.removeOld); });
      ASSERT_EQ(scanError, errorOf([&] { scanByPixels(reference, f.removeOld); })) << what;
      ASSERT_TRUE(sameTurnState(p, reference)) << what;
      ASSERT_TRUE(samePicture(pictureOf(p.machine), pictureOf(reference.machine))) << what;
      if (scanError != noError) continue;
      p.state.rotationSteps = reference.state.rotationSteps = t.steps;
      const float step = t.degrees * 3.141593f / 180;
      EXPECT_EQ(errorOf([&] { drawTurn(p, step); }),
                errorOf([&] { turnByPixels(reference, step); }))
          << what;
      EXPECT_TRUE(sameTurnState(p, reference)) << what;
      EXPECT_TRUE(samePicture(pictureOf(p.machine), pictureOf(reference.machine))) << what;
    }
}

TEST(RotationOnRandomScreens, TheScalingMatchesOnePixelAtATime) {
  const float factors[] = {2, 0.5f, -1, 3.3f, 0, 1e-30f};
  unsigned seed = 80;
  for (const Figure& f : figures)
    for (const float factor : factors) {
      Program p, reference;
      setUp(p, f, ++seed);
      setUp(reference, f, seed);
      if (errorOf([&] { scanFigure(p, true); }) != noError) continue;
      scanByPixels(reference, true);
      const std::string what = "mode " + std::to_string(f.mode) + " rectangle " +
                               std::to_string(f.left) + "," + std::to_string(f.top) + " factor " +
                               std::to_string(factor);
      EXPECT_EQ(errorOf([&] { drawScaled(p, factor); }),
                errorOf([&] { scaleByPixels(reference, factor); }))
          << what;
      EXPECT_TRUE(sameTurnState(p, reference)) << what;
      EXPECT_TRUE(samePicture(pictureOf(p.machine), pictureOf(reference.machine))) << what;
    }
}

// A walk in a colour that setPixel refuses fails at its first pixel, with nothing drawn in it.
TEST(RotationOnRandomScreens, AColourOutOfRangeFailsAtTheFirstPixel) {
  Program p, reference;
  setUp(p, figures[0], 9);
  setUp(reference, figures[0], 9);
  scanFigure(p, false);
  scanByPixels(reference, false);
  p.state.currentColour = reference.state.currentColour = 6;
  p.state.rotationSteps = reference.state.rotationSteps = 1;
  EXPECT_EQ(errorOf([&] { drawTurn(p, 0.5f); }), 5);
  EXPECT_EQ(errorOf([&] { turnByPixels(reference, 0.5f); }), 5);
  EXPECT_TRUE(samePicture(pictureOf(p.machine), pictureOf(reference.machine)));
}

}  // namespace
