// Sessions of the zoom and the view of F1 ("Z" and "F"): the picture is drawn by the test into
// video memory and kept with "k", then resampled through the keys; what the screen, the held
// block and the scale show afterwards is compared with where the documented rules put each pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "platform/basic_numbers.h"
#include "platform/display.h"
#include "program_run.h"
#include "session/cursor_image.h"

namespace {

constexpr int width = 320;

std::string row25(const ProgramRun& run) {
  std::istringstream rows(run.text());
  std::string row;
  for (int i = 0; i < 25; ++i) std::getline(rows, row);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// A picture of rows 0..191, colour by position.
using Picture = std::function<int(int x, int y)>;

std::vector<int> drawingOf(const Machine& m) {
  std::vector<int> pixels;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(getPixel(m, static_cast<int16_t>(x), static_cast<int16_t>(y)));
  return pixels;
}

// Rows that every colour crosses, with gaps, so that a pixel moved to the wrong place shows.
int stripes(int x, int y) { return (x * 7 + y * 3 + x * y) % 11 < 4 ? (x + y) % 3 + 1 : 0; }

// The 320-pixel screen with a screen ratio of 1 and the picture kept as page 1, drawn while the
// cursor image is off the screen; the bottom strip under row 25 holds colour 2 at (40, 195).
// Returns the picture's rows 0..191.
std::vector<int> startWith(ProgramRun& run, const Picture& picture) {
  run.scenario.setDefault(6, "1");
  run.start("n");
  hideCursor(*run.program);
  std::vector<int> drawn;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < width; ++x) {
      drawn.push_back(picture(x, y));
      if (drawn.back())
        setPixel(run.machine(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                 static_cast<int16_t>(drawn.back()));
    }
  run.more("k");
  RowBlock strip{static_cast<int16_t>(2 * width), 8};
  wordBytes(std::span<int16_t>(strip))[4 + 3 * 80 + 10] = 0x80;  // row 195, pixels 40..43: colour 2 at 40
  run.state().rowBlock = strip;
  return drawn;
}

// The screen's rows 0..191 without the cursor image.
std::vector<int> shownDrawing(const ProgramRun& run) {
  std::vector<int> pixels = drawingOf(run.program->machine);
  const SessionState& s = run.program->state;
  if (!cursorOnScreen(*run.program)) return pixels;
  for (int y = s.cursorImage.cursorShownY; y < s.cursorImage.cursorShownY + 2; ++y)
    pixels[y * width + s.cursorImage.cursorShownX] ^= 3;
  return pixels;
}

int source(const std::vector<int>& drawing, int x, int y) { return drawing[y * width + x]; }

// --- the zoom ---

// A reduction by 2 moves row r to CINT(r / 2) and column c to CINT(c / 2), gathering with Or,
// and puts the reduced picture, (0, 0) to (160, 100), with its top-left corner at (80, 48).
TEST(Zoom, ReducesByTwoAboutTheMiddle) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWith(run, [](int x, int y) {
    if (x == 10 && y == 20) return 1;
    if (x == 100 && y == 51) return 2;
    if (x == 300 && y == 180) return 3;
    return 0;
  });
  const uint64_t scrolls = run.machine().display.scrolls;
  run.more("{F1} Z 2{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(row25(run), "Correct?");
  std::vector<int> expected(192 * width, 0);
  expected[58 * width + 85] = 1;    // (5, 10) from (10, 20)
  expected[74 * width + 130] = 2;   // (50, 26) from (100, 51): CINT(25.5) is 26
  expected[138 * width + 230] = 3;  // (150, 90)
  expected[146 * width + 100] = 2;  // the bottom strip's (40, 195): (20, 98)
  EXPECT_EQ(drawingOf(run.machine()), expected);
  const SessionState& s = run.state();
  EXPECT_EQ(s.copy.copyState, CopyState::held);
  EXPECT_EQ(s.copy.capturedWidthBits, 161 * 2);
  EXPECT_EQ(s.copy.capturedHeight, 101);
  EXPECT_EQ(s.figureBlock[0], 161 * 2);
  EXPECT_EQ(s.figureBlock[1], 101);
  EXPECT_EQ(run.machine().display.scrolls, scrolls) << "the answer stays on row 25";
}

// The centring offsets are 160 and 96 on the 640-pixel screen too, so the reduced picture,
// (0, 0) to (320, 100), stands left of the middle.
TEST(Zoom, ReducesTheWideScreenLeftOfTheMiddle) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.scenario.setDefault(1, "\"h\"");
  run.start("n");
  hideCursor(*run.program);
  setPixel(run.machine(), 100, 20, 1);
  setPixel(run.machine(), 600, 100, 1);
  run.more("k {F1} Z 2{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(getPixel(run.machine(), 130, 58), 1);  // (50, 10) moved by (80, 48)
  EXPECT_EQ(getPixel(run.machine(), 380, 98), 1);  // (300, 50)
  EXPECT_EQ(getPixel(run.machine(), 100, 20), 0);
  EXPECT_EQ(getPixel(run.machine(), 600, 100), 0);
  EXPECT_EQ(run.state().copy.capturedWidthBits, 321);
  EXPECT_EQ(run.state().copy.capturedHeight, 101);
}

struct AnswerCase {
  const char* answer;
  float scale;
  bool reduced;  // the screen shows the reduced picture
};

// "y" divides the scale by the factor and keeps the picture; "n" brings the page back and leaves
// the scale, while the reduced picture stays the held block; any other key asks again.
TEST(Zoom, TheQuestionKeepsOrRestores) {
  const AnswerCase cases[] = {{"y", 0.5f, true}, {"n", 1, false}, {"x y", 0.5f, true}, {"Y n", 1, false}};
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.answer);
    Scenario scenario;
    ProgramRun run(scenario);
    startWith(run, [](int x, int y) { return x == 10 && y == 20 ? 1 : 0; });
    run.more(std::string("{F1} Z 2{Enter} ") + c.answer + " {Ctrl-PgDn} {Ctrl-PgUp}");
    ASSERT_EQ(run.status, 0) << run.message;
    const SessionState& s = run.state();
    EXPECT_EQ(s.scale, c.scale);
    EXPECT_EQ(s.copy.copyState, CopyState::held);
    EXPECT_EQ(s.copy.capturedWidthBits, 322);
    EXPECT_EQ(getPixel(run.machine(), 85, 58), c.reduced ? 1 : 0) << "after the page is shown again";
    EXPECT_EQ(getPixel(run.machine(), 10, 20), c.reduced ? 0 : 1);
    EXPECT_EQ(row25(run).substr(0, 22), "CURSOR MODE     Page 1");
  }
}

// By 1 the picture stays as it was and the whole screen, its bottom strip included, becomes the
// held block; no busy message gets into it.
TEST(Zoom, ByOneMakesTheWholeScreenTheHeldBlock) {
  Scenario scenario;
  ProgramRun run(scenario);
  const std::vector<int> before = startWith(run, stripes);
  const RowBlock strip = run.state().rowBlock;
  run.more("{F1} Z 1{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(drawingOf(run.machine()), before);
  const SessionState& s = run.state();
  EXPECT_EQ(s.figureBlock[0], 640);
  EXPECT_EQ(s.figureBlock[1], 200);
  const auto held = wordBytes(std::span<const int16_t>(s.figureBlock));
  const auto bottom = wordBytes(std::span<const int16_t>(strip));
  for (int byte = 0; byte < 8 * 80; ++byte)
    ASSERT_EQ(held[4 + 192 * 80 + byte], bottom[4 + byte]) << "bottom strip byte " << byte;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < width; x += 4)
      ASSERT_EQ(held[4 + y * 80 + x / 4], (source(before, x, y) << 6) | (source(before, x + 1, y) << 4) |
                                           (source(before, x + 2, y) << 2) | source(before, x + 3, y))
          << x << "," << y;
}

// By 0.5 columns 0..159 and rows 0..99 are doubled: target column x (1..318) receives source
// column (x + 1) div 2, rows likewise; column 319 is not written by the column pass. Column 0
// (row 0) is read after the copies of column 1 (row 1) have landed on it, so it shows column 1.
TEST(Zoom, EnlargesByTwoFromTheTopLeft) {
  Scenario scenario;
  ProgramRun run(scenario);
  const std::vector<int> before = startWith(run, stripes);
  run.more("{F1} Z .5{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(row25(run).substr(0, 8), "Correct?");
  const std::vector<int> after = drawingOf(run.machine());
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < width; ++x) {
      const int column = x == 0 ? 1 : x < 319 ? (x + 1) / 2 : 319;
      const int row = y == 0 ? 1 : (y + 1) / 2;
      ASSERT_EQ(after[y * width + x], source(before, column, row)) << x << "," << y;
    }
  EXPECT_EQ(run.state().copy.copyState, CopyState::empty) << "an enlargement holds no block";
}

// A negative factor runs both passes zero times; accepting it makes the scale negative.
TEST(Zoom, ANegativeFactorChangesNothingButTheScale) {
  Scenario scenario;
  ProgramRun run(scenario);
  const std::vector<int> before = startWith(run, stripes);
  run.more("{F1} Z -1{Enter} {dump asked.bin} y R");  // R shows the accepted page
  ASSERT_EQ(run.status, 0) << run.message;
  const std::string asked = scenario.read("asked.bin");
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < width; ++x) ASSERT_EQ(dumpPixel(asked, 1, x, y), source(before, x, y)) << x << "," << y;
  EXPECT_EQ(run.state().scale, -1);
  EXPECT_EQ(shownDrawing(run), before);
}

// A factor whose positions leave the 16-bit range is refused with a beep and asked again; 0
// divides by zero, which the error trap reports before it brings the page back.
TEST(Zoom, FactorsThatCannotBeCarriedOut) {
  Scenario scenario;
  ProgramRun run(scenario);
  const std::vector<int> before = startWith(run, stripes);
  const int beeps = run.machine().beeps;
  const uint64_t scrolls = run.machine().display.scrolls;
  run.more("{F1} Z abc{Enter} {text redo.txt} .00001{Enter} -1e6{Enter} {text asked.txt} 0{Enter} "
           "{text zero.txt} x");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(bottomRow(scenario, "redo.txt"), "?Redo from start?");
  EXPECT_EQ(bottomRow(scenario, "asked.txt"), "Enter scale factor?");
  EXPECT_EQ(run.machine().display.scrolls, scrolls) << "a wrong answer is asked again on row 25";
  EXPECT_EQ(bottomRow(scenario, "zero.txt").substr(0, 27), "Dimension error. Try again.");
  EXPECT_EQ(run.machine().beeps, beeps + 3) << "two refusals and the trap";
  EXPECT_EQ(run.state().scale, 1);
  EXPECT_EQ(row25(run).substr(0, 22), "CURSOR MODE     Page 1");
  EXPECT_EQ(shownDrawing(run), before);
  EXPECT_TRUE(cursorOnScreen(*run.program));
}

// A factor whose new scale would be 0, or put positions past the reals, would leave no key able
// to get back to the command loop: it is refused with a beep and asked again.
TEST(Zoom, AFactorThatWouldLeaveNoScaleIsRefused) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("y 1e38{Enter} {Enter}");
  const float scale = run.state().scale;
  run.more("{F1} Z 1e30{Enter} {text refused.txt} 1e6{Enter} .5{Enter} y {Right} x");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(bottomRow(scenario, "refused.txt"), "Enter scale factor?");
  EXPECT_EQ(run.machine().beeps, 2);
  EXPECT_FLOAT_EQ(run.state().scale, scale / 0.5f);
  EXPECT_EQ(run.state().cursorX, 151);
  EXPECT_EQ(row25(run).substr(0, 11), "CURSOR MODE");
  EXPECT_TRUE(pollingForCommand(run.machine()));
}

// On the copy view and the title view the zoom is accepted without a question and the scale
// stays.
TEST(Zoom, TheCopyAndTitleViewsAcceptAtOnce) {
  for (const char* keys : {"{Ctrl-End} {Ctrl-PgDn}", "{Ctrl-End} {Ctrl-PgDn} {Ctrl-PgDn}"}) {
    SCOPED_TRACE(keys);
    Scenario scenario;
    ProgramRun run(scenario);
    startWith(run, [](int, int) { return 0; });
    run.more(keys);
    const float page = run.state().page;
    run.more("{F1} Z 2{Enter}");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(run.state().page, page);
    EXPECT_EQ(run.state().scale, 1);
    EXPECT_EQ(row25(run).substr(0, 20), "CURSOR MODE     Page");
  }
}

// A reduction overwrites the turn's pixel list only when its block reaches the list.
TEST(Zoom, TheHeldBlockGivesUpThePixelListItOverwrites) {
  struct Case {
    const char* factor;
    int16_t pixelListNext;
    int16_t repeatReady;
  };
  for (const Case& c : {Case{"1", 7000, 0}, Case{"1", 9000, 1}, Case{"2", 7000, 1}}) {
    SCOPED_TRACE(std::string(c.factor) + " " + std::to_string(c.pixelListNext));
    Scenario scenario;
    ProgramRun run(scenario);
    startWith(run, [](int, int) { return 0; });
    run.state().turn.pixelListNext = c.pixelListNext;
    run.state().turn.repeatReady = 1;
    run.more(std::string("{F1} Z ") + c.factor + "{Enter} y");
    EXPECT_EQ(run.state().turn.repeatReady, c.repeatReady);
  }
}

// --- the view ---

float cosineOf(float degrees) { return std::cos(degrees * 3.141593f / 180); }

struct ViewCase {
  const char* angles;
  std::function<int(int x, int y, const std::vector<int>& before)> expected;
};

// The first angle gathers the rows toward row 0, the second the columns toward column 0.
TEST(View, GathersTheRowsAndColumnsTowardTheTopLeft) {
  const float c60 = cosineOf(60);
  const ViewCase cases[] = {
      {"0,0", [](int x, int y, const std::vector<int>& b) { return source(b, x, y); }},
      {"60,0",
       [c60](int x, int y, const std::vector<int>& b) {
         int colour = 0;
         for (int r = 0; r < 192; ++r)
           if (cint(r * c60) == y) colour |= source(b, x, r);
         return colour;
       }},
      {"0,60",
       [c60](int x, int y, const std::vector<int>& b) {
         int colour = 0;
         for (int c = 0; c < width; ++c)
           if (cint(c * c60) == x) colour |= source(b, c, y);
         return colour;
       }},
      {"90,0",
       [](int x, int y, const std::vector<int>& b) {
         int colour = 0;
         for (int r = 0; r < 192 && y == 0; ++r) colour |= source(b, x, r);
         return colour;
       }},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.angles);
    Scenario scenario;
    ProgramRun run(scenario);
    const std::vector<int> before =
        startWith(run, [](int x, int y) { return (x % 37 == 5 || y % 23 == 7) ? (x / 37 + y / 23) % 3 + 1 : 0; });
    const uint64_t scrolls = run.machine().display.scrolls;
    run.more(std::string("{F1} F ") + c.angles + "{Enter}");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(row25(run), "Correct(y/n)?");
    EXPECT_EQ(run.machine().display.scrolls, scrolls) << "the answer stays on row 25";
    const std::vector<int> after = drawingOf(run.machine());
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < width; ++x) ASSERT_EQ(after[y * width + x], c.expected(x, y, before)) << x << "," << y;
  }
}

// Beyond 90 degrees row 1 would go above row 0: the placement fails, the trap beeps and the
// command loop resumes at its status line with what was moved so far (row 1 taken away).
TEST(View, BeyondNinetyDegreesStopsAtTheFirstRowOffTheScreen) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWith(run, [](int x, int y) { return x == 10 && (y == 0 || y == 1 || y == 50) ? 1 : 0; });
  const int beeps = run.machine().beeps;
  run.more("{F1} F 120,0{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.machine().beeps, beeps + 1);
  EXPECT_EQ(row25(run).substr(0, 22), "CURSOR MODE     Page 1");
  EXPECT_EQ(getPixel(run.machine(), 10, 0), 1);
  EXPECT_EQ(getPixel(run.machine(), 10, 1), 0);
  EXPECT_EQ(getPixel(run.machine(), 10, 50), 1);
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
}

// An angle too large for its cosine is refused with a beep and asked again.
TEST(View, AnAngleWithoutACosineIsAskedAgain) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWith(run, stripes);
  const int beeps = run.machine().beeps;
  run.more("{F1} F 3e38,0{Enter} {text again.txt} 0,0{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(bottomRow(scenario, "again.txt"), "View position deg. H,V?");
  EXPECT_EQ(run.machine().beeps, beeps + 1);
  EXPECT_EQ(row25(run), "Correct(y/n)?");
}

}  // namespace
