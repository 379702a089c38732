// The dot grid and the reverse video on a started program in the 320-pixel mode with a screen
// ratio of 1: the step typed at "grid step", the dots that the neighbourhood rule lets through, the
// refusal of a step the grid cannot walk, and the inversion of the drawing area.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "modify/grid_video.h"
#include "operation_call.h"
#include "platform/display.h"
#include "program_run.h"
#include "session/cursor_image.h"

namespace {

using Dot = std::pair<int, int>;

void startBlank(ProgramRun& run) {
  run.scenario.setDefault(6, "1");
  run.start("n");
  ASSERT_EQ(run.status, 0) << run.message;
  hideCursor(*run.program);  // the modification menu takes it off before the grid
}

// Rows 0 to 190: the drawing area without its last row, whose dots touch the text of row 25.
constexpr int rowsClearOfText = 191;

// The pixels of the colour in rows clear of the text.
std::set<Dot> pixelsOf(const Machine& m, int colour) {
  std::set<Dot> lit;
  for (int16_t y = 0; y < rowsClearOfText; ++y)
    for (int16_t x = 0; x < 320; ++x)
      if (getPixel(m, x, y) == colour) lit.insert({x, y});
  return lit;
}

// The dots of a grid in rows clear of the text.
std::set<Dot> gridOf(int lastX, int dx, int dy) {
  std::set<Dot> dots;
  for (int x = 1; x <= lastX; x += dx)
    for (int y = 1; y < rowsClearOfText; y += dy) dots.insert({x, y});
  return dots;
}

struct GridCase {
  const char* what;
  float scale;
  const char* keys;
  float gridStep;        // afterwards
  std::set<Dot> dots;    // on a blank screen
};

TEST(Grid, SetsDotsAtTheStepInUserUnitsWhereTheNeighbourhoodIsBlank) {
  const GridCase cases[] = {
      {"step 5", 1, "5{Enter}", 5, gridOf(316, 5, 5)},
      {"0 keeps the first step", 1, "0{Enter}", 5, gridOf(316, 5, 5)},
      {"step 2 reaches column 319, which gets no dot", 1, "2{Enter}", 2, gridOf(317, 2, 2)},
      {"a negative step sets no dot", 1, "-5{Enter}", -5, {}},
      {"spacing in pixels at scale 2.5", 2.5, "4{Enter}", 4, gridOf(311, 10, 10)},
      {"the typed step is a whole number", 1, "4.6{Enter}", 5, gridOf(316, 5, 5)},
      {"a step wider than the screen", 1, "400{Enter}", 400, {{1, 1}}},
  };
  for (const GridCase& c : cases) {
    Scenario scenario;
    ProgramRun run(scenario);
    startBlank(run);
    SessionState& s = run.state();
    s.scale = c.scale;
    s.currentColour = 2;
    EXPECT_EQ(callOperation(*run.program, gridDots, c.keys), ResumePoint::confirmResult) << c.what;
    EXPECT_EQ(s.gridStep, c.gridStep) << c.what;
    EXPECT_EQ(pixelsOf(run.machine(), 2), c.dots) << c.what;
  }
}

// In the 640-pixel mode a pixel row is two pixel widths high: the rows of dots are half as many
// pixels apart as the columns, and the last column of dots is the one before column 639.
TEST(Grid, IsSquareInUserUnitsThroughTheScreenRatio) {
  Scenario scenario;
  scenario.setDefault(1, "\"h\"");
  ProgramRun run(scenario);
  run.start("n");
  hideCursor(*run.program);
  Machine& m = run.machine();
  run.state().scale = 2;
  EXPECT_EQ(run.state().screenRatio, 2);
  callOperation(*run.program, gridDots, "3{Enter}");
  std::set<Dot> lit, dots;
  for (int16_t y = 0; y < rowsClearOfText; ++y)
    for (int16_t x = 0; x < 640; ++x)
      if (getPixel(m, x, y) == 1) lit.insert({x, y});
  for (int x = 1; x <= 637; x += 6)
    for (int y = 1; y < rowsClearOfText; y += 3) dots.insert({x, y});
  EXPECT_EQ(lit, dots);
}

// A drawn pixel beside a candidate keeps the dot off; a lone pixel on the candidate itself is not
// read and is drawn over.
TEST(Grid, LeavesOutEveryDotThatWouldTouchTheDrawing) {
  Scenario scenario;
  ProgramRun run(scenario);
  startBlank(run);
  Machine& m = run.machine();
  run.state().currentColour = 3;
  setPixel(m, 7, 12, 1);   // beside (6, 11)
  setPixel(m, 10, 22, 1);  // beside (11, 21)
  setPixel(m, 11, 11, 1);  // on (11, 11)
  setPixel(m, 13, 16, 1);  // two columns from (11, 16): touches nothing
  callOperation(*run.program, gridDots, "5{Enter}");
  std::set<Dot> dots = gridOf(316, 5, 5);
  dots.erase({6, 11});
  dots.erase({11, 21});
  EXPECT_EQ(pixelsOf(m, 3), dots);
  EXPECT_EQ(pixelsOf(m, 1), (std::set<Dot>{{7, 12}, {10, 22}, {13, 16}}));
}

// Under the drawing area the grid goes on where the text of row 25 leaves the neighbourhood blank
// (right of the prompt area), but never into row 199, whose neighbours lie partly off the screen.
TEST(Grid, GoesOnUnderTheQuestionWhereItIsBlankButNeverIntoRow199) {
  Scenario scenario;
  ProgramRun run(scenario);
  startBlank(run);
  Machine& m = run.machine();
  run.state().currentColour = 2;
  callOperation(*run.program, gridDots, "2{Enter}");
  EXPECT_EQ(getPixel(m, 313, 197), 2);
  EXPECT_EQ(getPixel(m, 317, 197), 2);
  for (int16_t x = 0; x < 320; ++x) EXPECT_NE(getPixel(m, x, 199), 2) << x;
  for (int16_t y = 0; y < 200; ++y) EXPECT_NE(getPixel(m, 319, y), 2) << y;
}

// A step whose spacing rounds to 0 pixels would never move on: it is refused with a beep and the
// question comes again, also when 0 keeps a step that the scale has made too small.
TEST(Grid, RefusesAStepThatRoundsToNoPixelsAndAsksAgain) {
  Scenario scenario;
  ProgramRun run(scenario);
  startBlank(run);
  SessionState& s = run.state();
  s.scale = 0.05f;
  const int beeps = run.machine().beeps;
  EXPECT_EQ(callOperation(*run.program, gridDots, "0{Enter} 9{Enter} 100{Enter}"),
            ResumePoint::confirmResult);
  EXPECT_EQ(run.machine().beeps, beeps + 2);
  EXPECT_EQ(s.gridStep, 100);
  EXPECT_EQ(pixelsOf(run.machine(), s.currentColour), gridOf(316, 5, 5));
}

// The answer is typed on row 25 and ends there, a wrong one and one longer than the row too: the
// drawing is not scrolled up under the grid.
TEST(Grid, TheAnswerNeverScrollsTheDrawing) {
  Scenario scenario;
  ProgramRun run(scenario);
  startBlank(run);
  Machine& m = run.machine();
  fillBox(m, 100, 50, 120, 60, 1);
  const uint64_t scrolls = m.display.scrolls;
  callOperation(*run.program, gridDots,
                "five{Enter} 1234567890123456789012345678901234567890{Enter} 5{Enter}");
  EXPECT_EQ(m.display.scrolls, scrolls);
  EXPECT_EQ(getPixel(m, 100, 50), 1);
  EXPECT_EQ(getPixel(m, 100, 49), 0);
  EXPECT_EQ(getPixel(m, 120, 60), 1);
  EXPECT_EQ(getPixel(m, 120, 61), 0);
}

TEST(ReverseVideo, InvertsEveryPixelOfTheDrawingAreaAndTwiceGivesItBack) {
  for (const char* modeLetter : {"\"m\"", "\"h\""}) {
    Scenario scenario;
    scenario.setDefault(1, modeLetter);
    ProgramRun run(scenario);
    run.start("n");
    hideCursor(*run.program);
    Machine& m = run.machine();
    drawPattern(m);
    const Screen before = screenOf(m);
    showCursor(*run.program);
    EXPECT_EQ(callOperation(*run.program, reverseVideo, ""), ResumePoint::confirmResult);
    Screen inverted = before;
    const int top = m.display.mode == 1 ? 3 : 1;
    for (int y = 0; y < drawingRows; ++y)
      for (int x = 0; x < before.width; ++x) inverted.at(x, y) = top - before.at(x, y);
    EXPECT_TRUE(sameScreen(screenOf(m), inverted)) << modeLetter;
    EXPECT_FALSE(cursorOnScreen(*run.program));
    callOperation(*run.program, reverseVideo, "");
    EXPECT_TRUE(sameScreen(screenOf(m), before)) << modeLetter;
  }
}

// --- through the keys of the modification menu ---

// The menu takes the cursor image off first: a dot beside it is set all the same.
TEST(GridKeys, TheGridFromTheMenuIsLaidWithoutTheCursorAndKept) {
  Scenario scenario;
  scenario.setDefault(6, "1");
  ProgramRun run(scenario);
  run.start("n");
  Machine& m = run.machine();
  run.state().scale = 1;
  const uint64_t scrolls = m.display.scrolls;
  run.more("{F1} g 5{Enter} y");
  ASSERT_EQ(run.status, 0) << run.message;
  hideCursor(*run.program);
  EXPECT_EQ(pixelsOf(m, 1), gridOf(316, 5, 5));
  EXPECT_EQ(getPixel(m, 151, 101), 1);
  EXPECT_EQ(m.display.scrolls, scrolls);
  EXPECT_EQ(run.state().gridStep, 5);
  run.more("R");
  hideCursor(*run.program);
  EXPECT_EQ(pixelsOf(m, 1), gridOf(316, 5, 5));
}

TEST(ReverseVideoKeys, TwiceFromTheMenuGivesTheDrawingBack) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("n");
  Machine& m = run.machine();
  hideCursor(*run.program);
  drawPattern(m);
  const Screen before = screenOf(m, drawingRows);
  run.more("k {F1} v y");
  ASSERT_EQ(run.status, 0) << run.message;
  hideCursor(*run.program);
  EXPECT_EQ(getPixel(m, 10, 10), 3 - before.at(10, 10));
  run.more("{F1} v y");
  hideCursor(*run.program);
  EXPECT_TRUE(sameScreen(screenOf(m, drawingRows), before));
}

}  // namespace

namespace {

// A scale at which no step the question takes gives a spacing the grid can walk would keep the
// question for ever: the grid beeps, lays no dot and goes on to the confirmation.
TEST(Grid, AScaleAtWhichNoStepWalksAsksNothingAndLaysNoDot) {
  for (const char* size : {"100000000", "0.001"}) {
    SCOPED_TRACE(size);
    Scenario scenario;
    ASSERT_EQ(scenario.run(std::string("y ") + size + "{Enter} km{Enter} {dump before.bin} {F1} g {text t.txt} {state s.json} y {dump d.bin}")
                  .status,
              0);
    EXPECT_EQ(bottomRow(scenario, "t.txt"), "Correct(y/n)?");
    EXPECT_EQ(stateNumber(scenario.state("s.json").substr(scenario.state("s.json").find("\"machine\"")), "beeps"), 1);
    EXPECT_TRUE(scenario.read("d.bin") == scenario.read("before.bin"));
  }
}

}  // namespace
