// Sessions of the calculation (F5): the area of a colour and the mass of a zone from densities,
// with the centre, on pictures drawn by the test and kept with "k". The zone is marked with the
// keys, or its corners are set in the state as the keys would leave them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/basic_numbers.h"
#include "platform/display.h"
#include "program_run.h"
#include "session/cursor_image.h"

namespace {

std::string row25(const ProgramRun& run) {
  std::istringstream rows(run.text());
  std::string row;
  for (int i = 0; i < 25; ++i) std::getline(rows, row);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// The 320-pixel screen with a screen ratio of 1, so that a cursor step down is one pixel row, and
// the 10 x 10 square of colour 1 on columns 20..29 and rows 40..49, kept as the page.
void startWithSquare(ProgramRun& run) {
  run.scenario.setDefault(6, "1");
  run.start("n");
  fillBox(run.machine(), 20, 40, 29, 49, 1);
  run.more("k");
}

// The first corner marked with "a" or "m" at (x1, y1), the cursor at (x2, y2).
void markZone(ProgramRun& run, const char* option, float x1, float y1, int16_t x2, float y2) {
  SessionState& s = run.state();
  s.calculate.calcOption = option;
  s.calculate.secondCornerPending = 1;
  s.activeFunction = ActiveFunction::calculate;
  s.anchorX = x1;
  s.anchorY = y1;
  s.cursorX = s.newCursorX = x2;
  s.cursorY = s.newCursorY = y2;
}

struct AreaCase {
  const char* what;
  float scale, screenRatio;
  int16_t colour;
  float x1, y1;
  int16_t x2;
  float y2;
  const char* result;  // row 25
  int16_t centreX;
  float centreY;
};

TEST(Area, CountsTheColourInTheZoneAndMovesTheCursorToTheCentre) {
  const AreaCase cases[] = {
      {"the square", 1, 1, 1, 10, 30, 40, 60, "AREA= 100.0  Center =  25.0  44.5", 25, 44.5f},
      {"marked from the bottom-right corner", 1, 1, 1, 40, 60, 10, 30,
       "AREA= 100.0  Center =  25.0  44.5", 25, 44.5f},
      {"in units of two pixels, rows 1.2 high", 2, 1.2f, 1, 10, 30, 40, 60,
       "AREA=  30.0  Center =  12.5  26.7", 25, 44.5f},
      {"a colour not in the zone", 1, 1, 2, 10, 30, 40, 60, "AREA=   0.0  Center =  10.0  30.0",
       10, 30},
      {"a zone of one pixel row through the square", 1, 1, 1, 10, 45, 40, 45,
       "AREA=  10.0  Center =  25.0  45.0", 25, 45},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    ProgramRun run(scenario);
    startWithSquare(run);
    run.state().scale = c.scale;
    run.state().screenRatio = c.screenRatio;
    run.state().currentColour = c.colour;
    markZone(run, "a", c.x1, c.y1, c.x2, c.y2);
    run.more("{F5}");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(row25(run), c.result);
    const SessionState& s = run.state();
    EXPECT_EQ(s.centreX, c.centreX);
    EXPECT_EQ(s.centreY, c.centreY);
    EXPECT_EQ(s.cursorX, c.centreX);
    EXPECT_EQ(s.cursorY, c.centreY);
    EXPECT_EQ(s.newCursorX, c.centreX);
    EXPECT_TRUE(s.cursorImage.cursorShown);
    EXPECT_EQ(s.cursorImage.cursorShownX, c.centreX);
    EXPECT_EQ(s.cursorImage.cursorShownY, cint(c.centreY));
    EXPECT_EQ(s.calculate.secondCornerPending, 0);
    EXPECT_EQ(s.activeFunction, ActiveFunction::none);
  }
}

// The user's way: F5, "a" on the option line, the cursor to the other corner, and F5 or Enter.
// The rubber box and the cursor image are not measured.
TEST(Area, MarkedWithTheKeysAndEndedByF5OrEnter) {
  for (const char* end : {"{F5}", "{Enter}", "{F7}"}) {
    SCOPED_TRACE(end);
    Scenario scenario;
    ProgramRun run(scenario);
    startWithSquare(run);
    run.state().cursorX = run.state().newCursorX = 10;
    run.state().cursorY = run.state().newCursorY = 30;
    run.more("{F5} a");
    EXPECT_EQ(row25(run).substr(0, 25), "Move to 2nd corner, Enter") << "the box prompt stays";
    EXPECT_EQ(run.state().calculate.secondCornerPending, 1);
    run.more(std::string("{Right*30} {Down*30} ") + end + " x");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(run.state().calculate.resultValue, 100);
    EXPECT_EQ(run.state().centreX, 25);
    EXPECT_EQ(run.state().centreY, 44.5f);
    EXPECT_EQ(row25(run).substr(0, 22), "CURSOR MODE     Page 1") << "the key after the result";
  }
}

// The marked corner outlives Esc and the error trap: the next F5 calculates at once with the
// cursor where it stands, without the option line.
TEST(Area, APendingCornerSurvivesEscAndTheErrorTrap) {
  struct Case {
    const char* what;
    const char* between;
  };
  const Case cases[] = {
      {"Esc", "{Esc} x"},
      {"a division by zero reported by the trap", "$ 0{Enter} + x $ 1{Enter}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    ProgramRun run(scenario);
    startWithSquare(run);
    run.state().cursorX = run.state().newCursorX = 10;
    run.state().cursorY = run.state().newCursorY = 30;
    run.more(std::string("{F5} a {Right*30} {Down*30} ") + c.between);
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
    EXPECT_EQ(run.state().calculate.secondCornerPending, 1);
    run.more("{F5}");
    EXPECT_EQ(row25(run), "AREA= 100.0  Center =  25.0  44.5");
  }
}

// "A" shows the last result again and moves the cursor back to its centre; before any
// calculation it shows an empty label, 0 and the centre (0, 0).
TEST(Area, OptionAShowsTheLastResult) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWithSquare(run);
  run.more("{F5} A {text first.txt} {state first.json} x");
  EXPECT_EQ(bottomRow(scenario, "first.txt"), "   0.0  Center =   0.0   0.0");
  EXPECT_EQ(stateNumber(scenario.state("first.json"), "cursorX"), 0);
  EXPECT_EQ(stateNumber(scenario.state("first.json"), "cursorY"), 0);
  markZone(run, "a", 10, 30, 40, 60);
  // after the result, the cursor is moved away; "A" is then the Shift form of "a"
  run.more("{F5} x {Right*50} {F5} {Right} {Right} {Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(row25(run), "AREA= 100.0  Center =  25.0  44.5");
  EXPECT_EQ(run.state().cursorX, 25);
  EXPECT_EQ(run.state().cursorImage.cursorShownX, 25);
  EXPECT_EQ(run.state().cursorImage.cursorShownY, 45);
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
}

// The command "C" of cursor mode jumps to the last centre, also after the cursor has moved on.
TEST(Area, CommandCJumpsToTheCentre) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWithSquare(run);
  markZone(run, "a", 10, 30, 40, 60);
  run.more("{F5} x {Right*50} {Down*20} C");
  ASSERT_EQ(run.status, 0) << run.message;
  const SessionState& s = run.state();
  EXPECT_EQ(s.cursorX, 25);
  EXPECT_EQ(s.cursorY, 44.5f);
  EXPECT_EQ(s.cursorImage.cursorShownX, 25);
  EXPECT_EQ(s.cursorImage.cursorShownY, 45);
}

// The offsets are summed in single precision column by column, top to bottom. With a middle that
// a single cannot hold exactly, each step rounds, and only that order gives the documented centre.
TEST(Area, SumsInTheDocumentedOrder) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.scenario.setDefault(1, "\"h\"");
  run.start("n");
  hideCursor(*run.program);
  const auto lit = [](int x, int y) { return x < 400 && (x * 5 + y * 3) % 7 != 0; };
  for (int16_t y = 0; y < 192; ++y)
    for (int16_t x = 0; x < 640; ++x)
      if (lit(x, y)) setPixel(run.machine(), x, y, 1);
  run.more("k");
  markZone(run, "a", 0, 0.3f, 638, 191.3f);
  const float zoneMidX = (638 + 0.0f) * 0.5f, zoneMidY = (191.3f + 0.3f) * 0.5f;
  float count = 0, sumX = 0, sumY = 0, rowMajorY = 0;
  for (int16_t x = 0; x <= 638; ++x)
    for (int16_t y = 0; y <= 191; ++y)
      if (lit(x, y)) {
        count = count + 1;
        sumX = (x + sumX) - zoneMidX;
        sumY = (y + sumY) - zoneMidY;
      }
  for (int16_t y = 0; y < 192; ++y)
    for (int16_t x = 0; x <= 638; ++x)
      if (lit(x, y)) rowMajorY = (y + rowMajorY) - zoneMidY;
  ASSERT_NE(rowMajorY / count + zoneMidY, sumY / count + zoneMidY) << "the order shows";
  run.more("{F5}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.state().centreX, cint(sumX / count + zoneMidX));
  EXPECT_EQ(run.state().centreY, sumY / count + zoneMidY);
}

struct MassCase {
  const char* what;
  const char* densities;  // typed, each ended by Enter
  const char* result;
  int16_t centreX;
  float centreY;
};

// A second square of colour 2 on columns 60..64 and rows 40..49 (50 pixels) beside the first, in
// the zone from (10, 30) to (80, 60): 71 x 31 pixels, 2051 of them colour 0.
TEST(Mass, SumsTheDensityOfEachColourTimesItsPixels) {
  const MassCase cases[] = {
      {"only colour 1", "0 2 0 0", "MASS= 200.0  Center =  25.0  44.5", 25, 44.5f},
      {"colours 1 and 2", "0 1 2 0", "MASS= 200.0  Center =  43.0  44.5", 43, 44.5f},
      {"the background", "1 0 0 0", "MASS=2051.0  Center =  46.0  45.0", 46, 45 + 75.0f / 2051},
      {"densities that cancel", "0 1 -2 0", "MASS=   0.0  Center =  10.0  30.0", 10, 30},
  };
  for (const MassCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    ProgramRun run(scenario);
    run.scenario.setDefault(6, "1");
    run.start("n");
    fillBox(run.machine(), 20, 40, 29, 49, 1);
    fillBox(run.machine(), 60, 40, 64, 49, 2);
    run.more("k");
    run.state().currentColour = 3;
    markZone(run, "m", 10, 30, 80, 60);
    std::string keys = "{F5}";
    for (std::istringstream words(c.densities); words;) {
      std::string d;
      if (words >> d) keys += " " + d + "{Enter}";
    }
    run.more(keys + " {text result.txt} x");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(bottomRow(scenario, "result.txt"), c.result);
    EXPECT_EQ(run.state().centreX, c.centreX);
    EXPECT_FLOAT_EQ(run.state().centreY, c.centreY);
    EXPECT_EQ(run.state().currentColour, 1);
    EXPECT_EQ(run.state().calculate.resultLabel, "MASS=");
  }
}

// Each density is asked and answered on row 25: the answers do not scroll the picture that is
// measured after them.
TEST(Mass, TheDensityQuestionsStayOnRow25) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWithSquare(run);
  markZone(run, "m", 10, 30, 40, 60);
  const uint64_t scrolls = run.machine().display.scrolls;
  run.more("{F5} {text first.txt} 0{Enter} 1{Enter} 0{Enter} {text last.txt} 0{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(bottomRow(scenario, "first.txt"), "Enter density for color 0  ?");
  EXPECT_EQ(bottomRow(scenario, "last.txt"), "Enter density for color 3  ?");
  EXPECT_EQ(run.machine().display.scrolls, scrolls);
  EXPECT_EQ(row25(run), "MASS= 100.0  Center =  25.0  44.5");
}

TEST(Mass, TheTwoColourScreenAsksTwoDensities) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.scenario.setDefault(1, "\"h\"");
  run.start("n");
  fillBox(run.machine(), 20, 40, 29, 49, 1);
  run.more("k");
  markZone(run, "m", 10, 30, 40, 60);
  run.more("{F5} 0{Enter} {text second.txt} 3{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(bottomRow(scenario, "second.txt").substr(39), "Enter density for color 1  ?");
  const SessionState& s = run.state();
  EXPECT_EQ(s.calculate.resultValue, 300 / (s.scale * s.scale) * s.screenRatio);
  EXPECT_EQ(s.centreX, 25);
  EXPECT_EQ(row25(run).substr(39, 5), "MASS=");
}

struct Box {
  int16_t x1, y1, x2, y2;
};

// Densities of both signs can weigh the centre off the screen, or beyond the 16-bit positions:
// putting the cursor there fails like any block off the screen, with a beep, and the program goes
// on with the centre kept.
TEST(Mass, ACentreOffTheScreenIsReportedAndKept) {
  struct Case {
    const char* what;
    Box colour1, colour2, zone;  // colour 2 has one pixel less than colour 1
    int16_t centreX;
    float centreY;
  };
  const Case cases[] = {
      {"off the screen", {20, 40, 29, 49}, {100, 39, 108, 49}, {10, 30, 300, 60}, -7846, 94},
      {"beyond 16 bits", {0, 0, 19, 19}, {280, 0, 298, 20}, {0, 0, 300, 100}, -32768, -190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    ProgramRun run(scenario);
    run.scenario.setDefault(6, "1");
    run.start("n");
    fillBox(run.machine(), c.colour1.x1, c.colour1.y1, c.colour1.x2, c.colour1.y2, 1);
    fillBox(run.machine(), c.colour2.x1, c.colour2.y1, c.colour2.x2, c.colour2.y2, 2);
    run.more("k");
    markZone(run, "m", c.zone.x1, c.zone.y1, c.zone.x2, c.zone.y2);
    const int beeps = run.machine().beeps;
    run.more("{F5} 0{Enter} 1{Enter} -1{Enter} 0{Enter} x");
    ASSERT_EQ(run.status, 0) << run.message;
    const SessionState& s = run.state();
    EXPECT_EQ(run.machine().beeps, beeps + 1);
    EXPECT_EQ(s.calculate.resultValue, 1);
    EXPECT_EQ(s.centreX, c.centreX);
    EXPECT_EQ(s.centreY, c.centreY);
    EXPECT_EQ(s.cursorX, c.zone.x2) << "the cursor stays";
    EXPECT_EQ(row25(run).substr(0, 11), "CURSOR MODE");
  }
}

}  // namespace
