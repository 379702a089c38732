// The revolution on a started program in the 320-pixel mode: a profile drawn by the test, the axis
// point and the ordered rectangle set as the modification menu leaves them, and the three answers
// typed. The copies are judged by where the profile's pixels land.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "modify/revolution.h"
#include "operation_call.h"
#include "platform/display.h"
#include "platform/platform_error.h"
#include "program_run.h"
#include "session/cursor_image.h"

namespace {

using Dot = std::pair<int, int>;

struct Marks {
  float pivotX, pivotY;
  float left, top, right, bottom;
};

void startWithMarks(ProgramRun& run, const Marks& marks) {
  run.scenario.setDefault(6, "1");
  run.start("n");
  ASSERT_EQ(run.status, 0) << run.message;
  hideCursor(*run.program);
  SessionState& s = run.state();
  s.mods.pivotX = marks.pivotX, s.mods.pivotY = marks.pivotY;
  s.anchorX = marks.left, s.anchorY = marks.top;
  s.farCornerX = marks.right, s.farCornerY = marks.bottom;
}

std::set<Dot> litPixels(const Machine& m) {
  std::set<Dot> lit;
  for (int16_t y = 0; y < drawingRows; ++y)
    for (int16_t x = 0; x < 320; ++x)
      if (getPixel(m, x, y) != 0) lit.insert({x, y});
  return lit;
}

struct RevolutionCase {
  const char* what;
  Marks marks;
  std::set<Dot> profile;
  const char* keys;
  std::set<Dot> lit;
};

// The profile of most cases is a column of three pixels 20 columns right of a vertical axis at
// x = 100 (or 20 rows below a horizontal one at y = 60): r = 20, and at dip 30 the ellipse's
// minor half-axis is 10.
const std::set<Dot> column120 = {{120, 50}, {120, 51}, {120, 52}};
const std::set<Dot> row80 = {{50, 80}, {51, 80}, {52, 80}};

std::set<Dot> shifted(const std::set<Dot>& dots, int dx, int dy) {
  std::set<Dot> moved;
  for (const auto& [x, y] : dots) moved.insert({x + dx, y + dy});
  return moved;
}

std::set<Dot> unionOf(std::initializer_list<std::set<Dot>> parts) {
  std::set<Dot> all;
  for (const auto& part : parts) all.insert(part.begin(), part.end());
  return all;
}

TEST(Revolution, CopiesEachSliceAroundTheEllipseOfItsDistanceFromTheAxis) {
  const RevolutionCase cases[] = {
      {"4 segments, dip 30: 10 rows lower on the axis, 20 left, 10 higher, back on itself",
       {100, 60, 120, 50, 120, 52}, column120, "4{Enter} v 30{Enter}",
       unionOf({shifted(column120, -20, 10), shifted(column120, -40, 0),
                shifted(column120, -20, -10), column120})},
      {"dip 0 keeps every copy at the profile's height", {100, 60, 120, 50, 120, 52}, column120,
       "4{Enter} v 0{Enter}",
       unionOf({shifted(column120, -20, 0), shifted(column120, -40, 0), column120})},
      {"dip 90: a circle of radius 20", {100, 60, 120, 50, 120, 52}, column120,
       "4{Enter} V 90{Enter}",
       unionOf({shifted(column120, -20, 20), shifted(column120, -40, 0),
                shifted(column120, -20, -20), column120})},
      {"a profile left of the axis goes the other way round and ends on the mirrored place",
       {100, 60, 80, 50, 80, 52}, shifted(column120, -40, 0), "4{Enter} H 30{Enter}",
       unionOf({shifted(column120, -20, -10), shifted(column120, -40, 0),
                shifted(column120, -20, 10), column120})},
      {"a horizontal axis: 10 columns right on the axis, 20 rows above, 10 left, back",
       {0, 60, 50, 80, 52, 80}, row80, "4{Enter} h 30{Enter}",
       unionOf({shifted(row80, 10, -20), shifted(row80, 0, -40), shifted(row80, -10, -20),
                row80})},
      {"a horizontal axis below the profile", {0, 60, 50, 40, 52, 40}, shifted(row80, 0, -40),
       "4{Enter} h 30{Enter}",
       unionOf({shifted(row80, -10, -20), shifted(row80, 0, -40), shifted(row80, 10, -20),
                row80})},
      {"7 segments step by whole degrees: 51, 102, ..., 357", {100, 60, 120, 50, 120, 50},
       {{120, 50}}, "7{Enter} v 0{Enter}",
       {{113, 50}, {96, 50}, {82, 50}, {95, 50}, {112, 50}, {120, 50}}},
      {"a negative count takes the profile off and draws no copy", {100, 60, 120, 50, 120, 52},
       column120, "-4{Enter} v 30{Enter}", {}},
  };
  for (const RevolutionCase& c : cases) {
    Scenario scenario;
    ProgramRun run(scenario);
    startWithMarks(run, c.marks);
    for (const auto& [x, y] : c.profile)
      setPixel(run.machine(), static_cast<int16_t>(x), static_cast<int16_t>(y), 2);
    EXPECT_EQ(callOperation(*run.program, revolve, c.keys), ResumePoint::confirmResult) << c.what;
    EXPECT_EQ(litPixels(run.machine()), c.lit) << c.what;
  }
}

// Each slice goes with its colours, combined in Or mode with what is drawn: a copy never erases.
TEST(Revolution, CopiesCombineWithTheDrawingInOrMode) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWithMarks(run, {100, 60, 120, 50, 120, 50});
  Machine& m = run.machine();
  setPixel(m, 120, 50, 1);
  setPixel(m, 80, 50, 2);
  callOperation(*run.program, revolve, "2{Enter} v 0{Enter}");
  EXPECT_EQ(getPixel(m, 80, 50), 3);
  EXPECT_EQ(getPixel(m, 120, 50), 1);
}

// More than 720 segments make the whole-degree step 0, and a count near 0 a step past 16 bits:
// neither can turn, so each is refused with a beep and asked for again.
TEST(Revolution, RefusesACountWithoutAWholeDegreeStepAndAsksAgain) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWithMarks(run, {100, 60, 120, 50, 120, 50});
  Machine& m = run.machine();
  setPixel(m, 120, 50, 2);
  const int beeps = m.beeps;
  EXPECT_EQ(callOperation(*run.program, revolve,
                          "721{Enter} -800{Enter} 0.01{Enter} 2{Enter} v 0{Enter}"),
            ResumePoint::confirmResult);
  EXPECT_EQ(m.beeps, beeps + 3);
  EXPECT_EQ(litPixels(m), (std::set<Dot>{{80, 50}, {120, 50}}));
}

// 720 segments still step by one whole degree (half a degree rounds away from zero).
TEST(Revolution, SevenHundredTwentySegmentsStepByOneDegree) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWithMarks(run, {100, 60, 102, 50, 102, 50});
  setPixel(run.machine(), 102, 50, 2);
  const int beeps = run.machine().beeps;
  callOperation(*run.program, revolve, "720{Enter} v 0{Enter}");
  EXPECT_EQ(run.machine().beeps, beeps);
  EXPECT_EQ(litPixels(run.machine()), (std::set<Dot>{{98, 50}, {99, 50}, {100, 50}, {101, 50},
                                                      {102, 50}}));
}

// No answer scrolls the profile up before it is read.
TEST(Revolution, TheAnswersNeverScrollTheDrawing) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWithMarks(run, {100, 60, 120, 50, 120, 52});
  Machine& m = run.machine();
  for (const auto& [x, y] : column120)
    setPixel(m, static_cast<int16_t>(x), static_cast<int16_t>(y), 2);
  const uint64_t scrolls = m.display.scrolls;
  callOperation(*run.program, revolve, "4{Enter} v 0{Enter}");
  EXPECT_EQ(m.display.scrolls, scrolls);
  EXPECT_EQ(litPixels(m),
            unionOf({shifted(column120, -20, 0), shifted(column120, -40, 0), column120}));
}

TEST(Revolution, ZeroSegmentsIsADivisionByZero) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWithMarks(run, {100, 60, 120, 50, 120, 52});
  EXPECT_EQ(errorOf([&] { callOperation(*run.program, revolve, "0{Enter}"); }),
            static_cast<int16_t>(ErrorNumber::divisionByZero));
}

// --- through the keys of the modification menu ---

// The profile kept with "k", the cursor on the axis point at (100, y), one pixel a step.
void keepProfileWithCursorOnAxis(ProgramRun& run, const std::set<Dot>& profile, float y) {
  run.scenario.setDefault(6, "1");
  run.start("n");
  hideCursor(*run.program);
  for (const auto& [x, py] : profile)
    setPixel(run.machine(), static_cast<int16_t>(x), static_cast<int16_t>(py), 2);
  SessionState& s = run.state();
  s.cursorX = s.newCursorX = 100;
  s.cursorY = s.newCursorY = y;
  s.stepX = s.stepY = 1;
  run.more("k");
}

std::set<Dot> litWithoutCursor(ProgramRun& run) {
  hideCursor(*run.program);
  return litPixels(run.machine());
}

// The axis point, then the rectangle's corners in any order, each taken with F1 or Enter.
TEST(RevolutionKeys, MarksTheAxisAndTheRectangleAndRevolves) {
  const char* const markings[] = {
      "{F1} R {Right*20} {Up*10} {Enter} {Down*2} {F1}",
      "{F1} R {Right*20} {Up*8} {F1} {Up*2} {Enter}",
  };
  for (const char* marking : markings) {
    Scenario scenario;
    ProgramRun run(scenario);
    keepProfileWithCursorOnAxis(run, column120, 60);
    run.more(std::string(marking) + " 4{Enter} v 30{Enter} y");
    ASSERT_EQ(run.status, 0) << run.message;
    const SessionState& s = run.state();
    EXPECT_EQ(s.mods.pivotX, 100) << marking;
    EXPECT_EQ(s.markX, 100) << marking;
    EXPECT_EQ(s.anchorY, 50) << marking;
    EXPECT_EQ(s.farCornerY, 52) << marking;
    EXPECT_EQ(s.activeFunction, ActiveFunction::none) << marking;
    EXPECT_EQ(litWithoutCursor(run),
              unionOf({shifted(column120, -20, 10), shifted(column120, -40, 0),
                       shifted(column120, -20, -10), column120}))
        << marking;
  }
}

// A copy above the top of the screen ends the revolution at the status line: the copies before it
// and the slices taken off stay on the screen, and the page still holds the drawing before it.
TEST(RevolutionKeys, ACopyOffTheScreenEndsItAtTheStatusLineKeepingTheCopiesSoFar) {
  Scenario scenario;
  ProgramRun run(scenario);
  const std::set<Dot> profile = {{120, 2}, {120, 3}, {120, 4}};
  keepProfileWithCursorOnAxis(run, profile, 12);
  run.more("{F1} R {Right*20} {Up*10} {Enter} {Down*2} {Enter} 4{Enter} v 30{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
  EXPECT_NE(run.text().find("CURSOR MODE"), std::string::npos);
  EXPECT_EQ(litWithoutCursor(run), unionOf({shifted(profile, -20, 10), shifted(profile, -40, 0)}));
  run.more("R");
  EXPECT_EQ(litWithoutCursor(run), profile);
}

// 0 segments divide by zero: the message, and after a key the drawing as it was.
TEST(RevolutionKeys, ZeroSegmentsShowsTheDimensionErrorAndRestoresThePage) {
  Scenario scenario;
  ProgramRun run(scenario);
  keepProfileWithCursorOnAxis(run, column120, 60);
  run.more("{F1} R {Right*20} {Up*10} {Enter} {Down*2} {Enter} 0{Enter} {text m.txt} x");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(bottomRow(scenario, "m.txt").substr(0, 27), "Dimension error. Try again.");
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
  EXPECT_EQ(litWithoutCursor(run), column120);
}

}  // namespace
