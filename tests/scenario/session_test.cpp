// Whole-program sessions of the command loop: start-up, the scale dialogue, cursor moves and the
// status line, speed, pages, the option line, Esc and "Correct(y/n)?".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenario.h"

namespace fs = std::filesystem;

namespace {

// `count` columns of a row from column `first` (counted from 1), "" past its end.
std::string columns(const std::string& row, int first, int count) {
  // The bound is tested as a signed comparison before substr is called, because substr throws when
  // its start lies beyond the end of the string. Rows can be short, so a column past the text
  // gives "" and a failed comparison rather than an exception. A count that runs over the end is
  // simply clipped.
  return first - 1 < static_cast<int>(row.size()) ? row.substr(first - 1, count) : "";
}

TEST(StartUp, ShowsTheSettingsAsksForTheScaleAndStartsInFourColours) {
  Scenario scenario;
  // The script mixes keys with captures, and each capture is taken at its place in the sequence.
  // before.txt therefore shows the start-up screen while the scale question still waits, and
  // after.txt shows the screen once "n" has answered it.
  ASSERT_EQ(scenario.run("{text before.txt} n {text after.txt} {state after.json}").status, 0);
  const auto before = scenario.textRows("before.txt");
  EXPECT_NE(before[0].find("MERIGRAF"), std::string::npos);
  EXPECT_NE(before[0].find("Version 2.1"), std::string::npos);
  EXPECT_EQ(before[2], "Workspace on b:");
  EXPECT_EQ(before[3], "Update frequency = 3");
  EXPECT_EQ(before[4], "Drawings on b:");
  EXPECT_EQ(before[5], "Screen ratio = 1.2");
  EXPECT_EQ(before[7], "SET SCALE(y or n)");

  const std::string state = scenario.state("after.json");
  EXPECT_EQ(stateNumber(state, "screenMode"), 1);
  EXPECT_EQ(stateNumber(state, "cursorX"), 150);
  EXPECT_EQ(stateNumber(state, "promptColumn"), 1);
  EXPECT_EQ(stateNumber(state, "scale"), 1);
  // The vertical step is the reciprocal of the screen ratio: with 1.2 the cursor moves about 0.83
  // rows per key, so its row is often a fraction.
  EXPECT_FLOAT_EQ(stateNumber(state, "stepY"), 1 / 1.2f);
  // This is one more than the update frequency of 3 shown on the start-up screen.
  EXPECT_EQ(stateNumber(state, "savesPerUpdate"), 4);
  EXPECT_EQ(stateText(state, "statusFormat"), "####.#");
  // Once the command loop runs, the fourteen traps are all on. The option line holds most of them
  // back, as EscKeepsTheFunctionWaitingAndNEndsIt shows.
  EXPECT_EQ(machineTraps(state), "[\"on\",\"on\",\"on\",\"on\",\"on\",\"on\",\"on\",\"on\","
                                "\"on\",\"on\",\"on\",\"on\",\"on\",\"on\"]");
  EXPECT_EQ(bottomRow(scenario, "after.txt").substr(0, 22), "CURSOR MODE     Page 1");
}

TEST(StartUp, TheLetterHStartsInTwoColoursWithItsOwnRatio) {
  Scenario scenario;
  scenario.setDefault(1, "\"h\"");
  scenario.setDefault(6, "1.6");
  ASSERT_EQ(scenario.run("n {text t.txt} {state s.json}").status, 0);
  const std::string state = scenario.state("s.json");
  EXPECT_EQ(stateNumber(state, "screenMode"), 2);
  EXPECT_EQ(stateNumber(state, "cursorX"), 300);
  EXPECT_EQ(stateNumber(state, "markX"), 300);
  // The prompt line starts at promptColumn, so in this mode its text is read from column 40
  // instead of column 1.
  EXPECT_EQ(stateNumber(state, "promptColumn"), 40);
  EXPECT_EQ(stateNumber(state, "screenRatio"), 2);
  // The sixth setting reaches the vertical step, 1 / 1.6 = 0.625, while the screenRatio field
  // reads 2 in this mode.
  EXPECT_FLOAT_EQ(stateNumber(state, "stepY"), 1 / 1.6f);
  EXPECT_EQ(columns(bottomRow(scenario, "t.txt"), 40, 22), "CURSOR MODE     Page 1");
}

// Without its defaults the program would run with dead function and cursor keys: it ends at once
// and says which file, which line and what is wrong there.
TEST(StartUp, ADefaultsFileThatCannotBeUsedEndsTheProgramNamingTheFileAndTheLine) {
  struct DefaultsCase {
    int line;  // of the shipped file, replaced; 0 for a whole new file, -1 for none
    std::string text;
    std::string expected;
  };
  const DefaultsCase cases[] = {
      {-1, "", " is missing from the home folder "},
      {0, "\"m\"\r\n\"b:\"\r\n4\r\n",
       ", line 4: the file ends before its eleven settings and 88 menu lines (Input past end)"},
      {0, "", ", line 1: the file ends before its eleven settings and 88 menu lines (Input past end)"},
      {3, "40000", ", line 3: the number is too large (Overflow)"},
      {6, "0", ", line 6: the screen ratio is 0 (Division by zero)"},
      {6, "1e36", ", line 6: the number is too large (Overflow)"},
      {6, "none", ", line 6: the screen ratio is 0 (Division by zero)"},
      {1, "\"m\",\"b:\",4,\"b:\",\"r\",0", ", line 1: the screen ratio is 0 (Division by zero)"},
  };
  for (const DefaultsCase& c : cases) {
    SCOPED_TRACE(c.expected);
    Scenario scenario;
    // A line of -1 removes the file, 0 writes the text as the whole file, and a positive number
    // replaces that one line and leaves the rest in place.
    if (c.line < 0) fs::remove(scenario.home / "vesk.dft");
    else if (c.line == 0) std::ofstream(scenario.home / "vesk.dft", std::ios::binary) << c.text;
    else scenario.setDefault(c.line, c.text);
    const RunResult result = scenario.run("n {state s.json}");
    EXPECT_EQ(result.status, 1);
    // Requiring position 0 means that the message must open the error output; text after it is
    // allowed.
    EXPECT_EQ(result.errors.find("merigraf: vesk.dft" + c.expected), 0u) << result.errors;
    // The script's state capture comes after its first key, so a missing capture file proves that
    // no key was handled.
    EXPECT_FALSE(fs::exists(scenario.work / "s.json")) << "the loop never ran";
  }
}

// A printer defaults file that is empty or holds no usable number is no default printer, as a
// missing one is; the start-up goes on.
TEST(StartUp, AMissingEmptyOrUnreadablePrinterDefaultsFileIsPrinterZero) {
  // nullptr stands for no file at all, which differs from "", an existing file of no bytes. 99999
  // is beyond a 16-bit integer and 1E40 is beyond a float, so both are unusable as a printer
  // number.
  const char* const files[] = {nullptr, "", "\x1A", "\r\n\r\n", "99999\r\n", "1E40"};
  for (const char* file : files) {
    SCOPED_TRACE(file ? file : "none");
    Scenario scenario;
    // Removing the file first gives each case the same start, so the nullptr case needs no further
    // step.
    fs::remove(scenario.home / "mergf.dft");
    if (file) std::ofstream(scenario.home / "mergf.dft", std::ios::binary) << file;
    ASSERT_EQ(scenario.run("{text t.txt} n {state s.json}").status, 0);
    EXPECT_EQ(scenario.textRows("t.txt")[7], "SET SCALE(y or n)");
    const std::string state = scenario.state("s.json");
    EXPECT_EQ(stateNumber(state, "printerNumber"), 0);
    // The fallback to printer 0 is silent: a beep here would mean that the file had been reported
    // as an error.
    EXPECT_EQ(stateNumber(state, "beeps"), 0);
  }
}

struct ScaleCase {
  const char* keys;
  double scale;
  const char* units;
  const char* format;
};

TEST(ScaleDialogue, TheAnswersSetTheScaleTheUnitsAndTheStatusFormat) {
  // The scale is the 320 pixels of the screen width divided by the size typed: 320 / 10 = 32, 320
  // / -32 = -10 and 320 / 320000 = 0.001. The larger the size, the fewer decimals the status
  // format keeps, so 3.2 gives three and 320000 gives none. A 0 is asked again as often as it is
  // typed. Only a small "y" opens the dialogue: "Y" and "x" both leave scale 1 and no units.
  const ScaleCase cases[] = {
      {"y 10{Enter} ft{Enter}", 32, "ft", "###.##"},
      {"y -32{Enter} m{Enter}", -10, "m", "###.##"},
      {"y 320000{Enter} u{Enter}", 0.001, "u", "######"},
      {"y 0{Enter} 0{Enter} 3.2{Enter} in{Enter}", 100, "in", "##.###"},
      {"Y", 1, "", "####.#"},
      {"x", 1, "", "####.#"},
  };
  for (const ScaleCase& c : cases) {
    Scenario scenario;
    ASSERT_EQ(scenario.run(std::string(c.keys) + " {state s.json}").status, 0) << c.keys;
    const std::string state = scenario.state("s.json");
    EXPECT_FLOAT_EQ(stateNumber(state, "scale"), c.scale) << c.keys;
    EXPECT_EQ(stateText(state, "unitsName"), c.units) << c.keys;
    EXPECT_EQ(stateText(state, "statusFormat"), c.format) << c.keys;
  }
}

TEST(ScaleDialogue, TheQuestionsStandOnTheBottomRowAndZeroIsRefused) {
  Scenario scenario;
  ASSERT_EQ(scenario.run("y {text size.txt} 0{Enter} {text again.txt} 5{Enter} {text units.txt} ft{Enter}").status, 0);
  EXPECT_EQ(bottomRow(scenario, "size.txt"), "horiz. screen size?");
  // Rows are counted from 0 here, so 23 is the row just above the bottom one. The refusal stands
  // there while the question is asked again below it.
  EXPECT_EQ(scenario.textRows("again.txt")[23], "MUST NOT BE ZERO");
  EXPECT_EQ(bottomRow(scenario, "again.txt"), "horiz. screen size?");
  EXPECT_EQ(bottomRow(scenario, "units.txt"), "Scale used (units-eg. ft, in, m)?");
}

// With a screen ratio so large, a size that makes the drawing's height in units pass the reals
// is refused as 0 is.
TEST(ScaleDialogue, ASizeThatPutsTheDrawingsHeightPastTheRealsIsRefusedAsZero) {
  Scenario scenario;
  // The size 1e10 alone is harmless: its scale is 320 / 1e10 = 3.2e-8. With this ratio, however,
  // 192 rows come to 192 x 1e30 / 3.2e-8 = 6e39 units, above the float limit of about 3.4e38. The
  // size 10 gives scale 32 and a height of 6e30, which fits.
  scenario.setDefault(6, "1e30");
  ASSERT_EQ(scenario.run("y 1e10{Enter} {text again.txt} 10{Enter} m{Enter} {state s.json}").status, 0);
  EXPECT_EQ(scenario.textRows("again.txt")[23], "MUST NOT BE ZERO");
  EXPECT_FLOAT_EQ(stateNumber(scenario.state("s.json"), "scale"), 32);
}

// A ratio that puts positions down the drawing past the reals would make every cursor step fail:
// it is refused with a beep and asked again. A ratio of 0, or one just inside the reals, is taken.
TEST(ScreenRatio, ARatioThatPutsTheDrawingPastTheRealsIsAskedAgain) {
  struct Case {
    const char* answers;
    double ratio;
    int beeps;
  };
  // The first case needs two answers because the first is refused, with one beep. The other two
  // are taken at once and must not beep. The {Right} that follows then has to move the cursor from
  // 150 to 151, which shows that the accepted ratio leaves cursor steps working.
  const Case cases[] = {{"1e36{Enter} 1.5{Enter}", 1.5, 1}, {"8e35{Enter}", 8e35, 0}, {"0{Enter}", 0, 0}};
  for (const Case& c : cases) {
    Scenario scenario;
    ASSERT_EQ(scenario.run(std::string("n $ ") + c.answers + " {Right} x {text t.txt} {state s.json}").status, 0);
    const std::string state = scenario.state("s.json");
    EXPECT_FLOAT_EQ(stateNumber(state, "screenRatio"), c.ratio) << c.answers;
    // The search begins at the machine section of the state, so that the count read is the
    // machine's own.
    EXPECT_EQ(stateNumber(state.substr(state.find("\"machine\"")), "beeps"), c.beeps) << c.answers;
    EXPECT_EQ(stateNumber(state, "cursorX"), 151) << c.answers;
    EXPECT_EQ(bottomRow(scenario, "t.txt").substr(0, 11), "CURSOR MODE") << c.answers;
  }
}

// A size so small that the pixels to a unit leave the reals is as good as 0: refused the same way,
// so that the settings files always hold a scale that reads back.
TEST(ScaleDialogue, ASizeWhoseScaleLeavesTheRealsIsRefusedAsZero) {
  // For 1e-38 the scale would be 320 / 1e-38 = 3.2e40, above the float limit of about 3.4e38. The
  // negative size shows that the magnitude decides, not the sign. The answer 10 that follows gives
  // the usual 32.
  for (const char* size : {"1e-38", "-1e-38", "1e-44"}) {
    Scenario scenario;
    ASSERT_EQ(scenario.run(std::string("y ") + size + "{Enter} {text again.txt} 10{Enter} m{Enter} {state s.json}").status, 0);
    EXPECT_EQ(scenario.textRows("again.txt")[23], "MUST NOT BE ZERO") << size;
    EXPECT_FLOAT_EQ(stateNumber(scenario.state("s.json"), "scale"), 32) << size;
  }
}

// A number beyond the reals is no answer to a numeric question, at start-up as at a command: the
// question comes again, the program does not end in "Overflow".
TEST(NumericQuestions, ANumberTooLargeForTheRealsIsAskedAgain) {
  struct Case {
    const char* keys;
    const char* field;
    double number;
  };
  // Each script gives a number that is too large, captures the screen, and then gives a good
  // answer. The field must hold the second answer, so the refused one has left nothing behind. The
  // number 1d99 writes its exponent with "d", as BASIC does for double precision, and is refused
  // like the others.
  const Case cases[] = {
      {"y 1e39{Enter} {text t.txt} 10{Enter} m{Enter}", "scale", 32},
      {"y -1E39{Enter} {text t.txt} 10{Enter} m{Enter}", "scale", 32},
      {"n $ 1e39{Enter} {text t.txt} 1.5{Enter}", "screenRatio", 1.5},
      {"n {Alt-P} 1d99{Enter} {text t.txt} 3{Enter}", "screenPrintLength", 3},
      {"n P 1e39{Enter} {text t.txt} 12{Enter}", "screenPrintWidth", 12},
  };
  for (const Case& c : cases) {
    Scenario scenario;
    const RunResult result = scenario.run(std::string(c.keys) + " {state s.json}");
    ASSERT_EQ(result.status, 0) << c.keys << ": " << result.errors;
    EXPECT_EQ(result.errors, "") << c.keys;
    EXPECT_NE(bottomRow(scenario, "t.txt").find("?Redo from start?"), std::string::npos) << c.keys;
    EXPECT_FLOAT_EQ(stateNumber(scenario.state("s.json"), c.field), c.number) << c.keys;
  }
}

struct MoveCase {
  const char* keys;
  int x;
  double y;
};

// The keys start from the cursor at (0, 0), the centre the "C" command jumps to.
TEST(CursorMoves, TheCursorWrapsAroundTheDrawingArea) {
  // The cursor's columns run from 0 to 318 in four colours and to 638 in two. A step left from 0
  // lands on 318, and a step right from there returns to 0 without stopping at 319. Rows run from
  // 0 to 191 in the same way. {Home} and {PgDn} move along both axes at once, so {Home} from (0,
  // 0) wraps both.
  const MoveCase cases[] = {
      {"{Left}", 318, 0},
      {"{Left}{Right}", 0, 0},
      {"{Up}", 0, 191},
      {"{Up}{Down}", 0, 0},
      {"{Home}", 318, 191},
      {"{PgDn}", 1, 1},
      {"{Shift-Tab}{Left}", 638, 0},
  };
  for (const MoveCase& c : cases) {
    Scenario scenario;
    // A ratio of 1 makes the vertical step exactly one row, so the expected rows are whole
    // numbers.
    scenario.setDefault(6, "1");
    ASSERT_EQ(scenario.run(std::string("n C ") + c.keys + " {state s.json}").status, 0) << c.keys;
    const std::string state = scenario.state("s.json");
    EXPECT_EQ(stateNumber(state, "cursorX"), c.x) << c.keys;
    EXPECT_FLOAT_EQ(stateNumber(state, "cursorY"), c.y) << c.keys;
  }
}

TEST(CursorMoves, AFractionalRowIsDrawnAtTheNearestRowAndWrapsPast191) {
  Scenario scenario;
  // The 42 steps take the row from 100 to 135. Another 67 steps add 55.83 and reach 190.83, still
  // inside the area. One more would give 191.67, which is past 191 and so becomes 0 rather than
  // keeping the excess.
  ASSERT_EQ(scenario.run("n {Down*42} {dump d.bin} {state s.json} {Down*67} {state last.json} {Down} {state wrapped.json}").status, 0);
  const std::string state = scenario.state("s.json");
  EXPECT_FLOAT_EQ(stateNumber(state, "cursorY"), 135);  // 100 + 42 x (1 / 1.2)
  const std::string dump = scenario.read("d.bin");
  EXPECT_EQ(dumpPixel(dump, 1, 150, 135), 3);
  EXPECT_EQ(dumpPixel(dump, 1, 150, 136), 3);
  EXPECT_EQ(dumpPixel(dump, 1, 150, 100), 0) << "the cursor left its old place";
  // The row is a sum of 109 rounded steps, so the comparison allows for the error that builds up.
  EXPECT_NEAR(stateNumber(scenario.state("last.json"), "cursorY"), 190.83, 0.01);
  EXPECT_EQ(stateNumber(scenario.state("wrapped.json"), "cursorY"), 0);
}

TEST(StatusLine, ShowsThePositionInUnitsAndTheDistanceFromTheMark) {
  Scenario scenario;
  scenario.setDefault(6, "1");
  // The mark starts where the cursor starts, at (150, 100). Three steps right and four down give
  // 153 and 104, at a distance of sqrt(9 + 16) = 5. After "m" the mark lies under the cursor, so
  // one more step right shows a distance of 1. The ratio of 1 set above keeps units and rows
  // equal.
  ASSERT_EQ(scenario.run("n {Right*3}{Down*4} {text t.txt} m {Right} {text moved.txt}").status, 0);
  const std::string row = bottomRow(scenario, "t.txt");
  EXPECT_EQ(columns(row, 1, 6), " 153.0");
  EXPECT_EQ(columns(row, 7, 6), " 104.0");
  EXPECT_EQ(columns(row, 15, 6), "   5.0");
  EXPECT_EQ(columns(bottomRow(scenario, "moved.txt"), 15, 6), "   1.0") << "m marks the cursor";
}

TEST(Speed, PlusMinusAndF9ChangeTheStep) {
  struct SpeedCase {
    const char* keys;
    double stepX;
    const char* shown;
  };
  // The speed starts at 1, so eight pluses give 9 and two minuses give -1. F9 goes from 1 to 8,
  // but from the other speeds tried, 8 and 3, it goes back to 1. The number takes two cells, the
  // first one for the sign or a blank.
  const SpeedCase cases[] = {
      {"{+*8}", 9, " 9"}, {"-", 0, " 0"}, {"--", -1, "-1"},
      {"{F9}", 8, " 8"},  {"{F9}{F9}", 1, " 1"}, {"++{F9}", 1, " 1"},
  };
  for (const SpeedCase& c : cases) {
    Scenario scenario;
    std::string keys = c.keys;
    if (keys == "{+*8}") keys = "++++++++";
    ASSERT_EQ(scenario.run("n " + keys + " {text t.txt} {state s.json}").status, 0) << c.keys;
    EXPECT_EQ(stateNumber(scenario.state("s.json"), "stepX"), c.stepX) << c.keys;
    EXPECT_EQ(columns(bottomRow(scenario, "t.txt"), 36, 2), c.shown) << c.keys;
  }
}

TEST(Speed, AReversedSpeedMovesTheOtherWay) {
  Scenario scenario;
  // Two minuses take the speed from 1 to -1, so {Right} moves from 150 to 149.
  ASSERT_EQ(scenario.run("n -- {Right} {state s.json}").status, 0);
  EXPECT_EQ(stateNumber(scenario.state("s.json"), "cursorX"), 149);
}

TEST(ScreenMode, ShiftTabSwitchesAndRoundsTheCursorAwayFromZero) {
  Scenario scenario;
  scenario.setDefault(1, "\"h\"");
  // The cursor starts at 300 and {Right} makes it 301. Halved for the four-colour screen that is
  // 150.5, which rounds to 151. Switching back doubles it to 302, so a round trip does not bring
  // an odd column back unchanged.
  ASSERT_EQ(scenario.run("n {Right} {Shift-Tab} {state low.json} {Shift-Tab} {state high.json}").status, 0);
  const std::string low = scenario.state("low.json"), high = scenario.state("high.json");
  EXPECT_EQ(stateNumber(low, "cursorX"), 151);
  EXPECT_EQ(stateNumber(low, "screenMode"), 1);
  EXPECT_EQ(stateNumber(low, "promptColumn"), 1);
  EXPECT_EQ(stateNumber(low, "screenRatio"), 1);
  EXPECT_EQ(stateNumber(high, "cursorX"), 302);
  EXPECT_EQ(stateNumber(high, "screenMode"), 2);
  EXPECT_EQ(stateNumber(high, "promptColumn"), 40);
  EXPECT_EQ(stateNumber(high, "screenRatio"), 2);
}

// Text typed with F6 and accepted becomes the drawing, and the first accepted change writes
// the workspace, after which restoring a page shows the strips.
const char* drawText = "n {F6} t AB{Enter} y ";

TEST(Pages, ScrollingShowsTheStripsAndStopsAtTheViews) {
  Scenario scenario;
  // The keys walk down from page 1 to page 7, try one page further, jump home, try one page
  // higher, and then jump to the end. {Ctrl-End} goes to page 5, the last of the strips that start
  // at 192 rows, and not to page 7.
  ASSERT_EQ(scenario.run(std::string(drawText) +
                             "{Ctrl-PgDn} {text p2.txt} {state p2.json} {Ctrl-PgDn*3} {state p5.json}"
                             "{Ctrl-PgDn} {state p6.json} {Ctrl-PgDn} {text p7.txt} {Ctrl-PgDn} "
                             "{state still7.json} {text still7.txt} {Ctrl-Home} {state home.json} "
                             "{Ctrl-PgUp} {state still1.json} {Ctrl-End} {state end.json}")
                .status,
            0);
  // The text stands on row 12 of page 1. A page down moves the picture up 48 pixel rows, which is
  // 6 text rows of 8, so it is found on row 6.
  EXPECT_EQ(columns(scenario.textRows("p2.txt")[6], 21, 2), "AB") << "48 rows higher";
  EXPECT_EQ(bottomRow(scenario, "p2.txt").substr(0, 22), "CURSOR MODE     Page 2");
  // yOffset is kept in units and not in rows: 48 rows times the ratio 1.2 is 57.6. Page n
  // therefore starts at (n - 1) x 57.6, which makes 230.4 for page 5 and 288 for page 6.
  const double strip = 48 * 1.2;
  EXPECT_FLOAT_EQ(stateNumber(scenario.state("p2.json"), "yOffset"), strip);
  EXPECT_FLOAT_EQ(stateNumber(scenario.state("p5.json"), "yOffset"), 4 * strip);
  EXPECT_EQ(stateNumber(scenario.state("p6.json"), "page"), 6);
  EXPECT_FLOAT_EQ(stateNumber(scenario.state("p6.json"), "yOffset"), 5 * strip);
  EXPECT_EQ(stateNumber(scenario.state("still7.json"), "page"), 7);
  EXPECT_EQ(scenario.read("p7.txt"), scenario.read("still7.txt")) << "nothing else happens on page 7";
  EXPECT_EQ(bottomRow(scenario, "p7.txt").substr(0, 26), "CURSOR MODE     Page Title");
  EXPECT_EQ(stateNumber(scenario.state("home.json"), "page"), 1);
  EXPECT_EQ(stateNumber(scenario.state("home.json"), "yOffset"), 0);
  EXPECT_EQ(stateNumber(scenario.state("still1.json"), "page"), 1);
  EXPECT_EQ(stateNumber(scenario.state("end.json"), "page"), 5);
  EXPECT_FLOAT_EQ(stateNumber(scenario.state("end.json"), "yOffset"), 192 * 1.2);
}

TEST(Pages, BeforeTheWorkspaceIsWrittenARestoreOnlyClears) {
  Scenario scenario;
  // The "n" at "Correct(y/n)?" rejects the text, and the page is restored to take it off the
  // screen. With no workspace written yet there is nothing to read back, and pagesValid stays 0.
  ASSERT_EQ(scenario.run("n {F6} t AB{Enter} n {text t.txt} {state s.json}").status, 0);
  EXPECT_EQ(scenario.textRows("t.txt")[12].find("AB"), std::string::npos);
  EXPECT_EQ(stateNumber(scenario.state("s.json"), "pagesValid"), 0);
}

TEST(Pages, SavingWritesTheWorkspaceEveryFewSaves) {
  Scenario scenario;
  // The accepted text is the first save and writes the workspace at once, leaving the counter at
  // 1. Each "k" is another save: the second makes the counter 2, and the fourth reaches the limit,
  // writes again and puts the counter back to 1.
  ASSERT_EQ(scenario.run(std::string(drawText) + "{state first.json} k {state second.json} k k {state fourth.json} U").status, 0);
  EXPECT_EQ(stateNumber(scenario.state("first.json"), "saveCounter"), 1);
  EXPECT_EQ(stateNumber(scenario.state("first.json"), "pagesValid"), 1);
  EXPECT_EQ(stateNumber(scenario.state("second.json"), "saveCounter"), 2);
  EXPECT_EQ(stateNumber(scenario.state("fourth.json"), "saveCounter"), 1) << "4 saves per update";
  const std::string image = scenario.read("../home/b/wrkspc.scn");
  ASSERT_EQ(image.size(), 16392u);
  // The length 7 has to be given, because the expected bytes contain zeros and a plain C string
  // would end at the first of them.
  EXPECT_EQ(image.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7));
  EXPECT_EQ(scenario.read("../home/b/wrkspc.dat"), "1,\"\",5\r\n\x1A");
  EXPECT_EQ(scenario.read("../home/b/wrkspc2.scn").size(), 16392u) << "U writes the lower half";
}

// An index of 1 is the place where no letter is chosen, and the options count from 2. The variant
// is 0 for the plain letter, 1 for Shift, 2 for Ctrl and 3 for Alt. An option skips the variants
// it does not have, so "e" goes from 0 straight to 3.
struct OptionCase {
  const char* keys;
  int index, variant;
  const char* letter;
  int column;
};

// The copy menu: e (Alt), c (Shift, Ctrl), o, a, s, r, m (Shift, Ctrl, Alt); title
// "COPY:e c o a s r m".
TEST(OptionLine, CursorKeysMoveThroughTheOptionsAndTheirVariants) {
  // {Right} visits each letter and its variants before the next letter: 2 places for e, 3 for c, 1
  // each for o and a, and 4 each for s, r and m. That makes 19, so the twentieth step is back at
  // index 1. {Left} does not simply undo {Right}: from plain "e" it goes on to the Alt form, and
  // from there back to index 1. Letters stand two columns apart from column 6; with none chosen
  // the column is 21, past the title.
  const OptionCase cases[] = {
      {"", 1, 0, "", 21},
      {"{Left}", 1, 0, "", 21},
      {"{Right}", 2, 0, "e", 6},
      {"{Right*2}", 2, 3, "e", 6},
      {"{Right*3}", 3, 0, "c", 8},
      {"{Right*4}", 3, 1, "c", 8},
      {"{Right*5}", 3, 2, "c", 8},
      {"{Right*6}", 4, 0, "o", 10},
      {"{Right*8}", 6, 0, "s", 14},
      {"{Right*11}", 6, 3, "s", 14},
      {"{Right*19}", 8, 3, "m", 18},
      {"{Right*20}", 1, 0, "", 21},
      {"{Right}{Left}", 2, 3, "e", 6},
      {"{Right*2}{Left}", 1, 0, "", 21},
      {"{Right*3}{Left}", 3, 1, "c", 8},
  };
  for (const OptionCase& c : cases) {
    Scenario scenario;
    ASSERT_EQ(scenario.run(std::string("n {F7} ") + c.keys + " {state s.json}").status, 0) << c.keys;
    const std::string state = scenario.state("s.json");
    EXPECT_EQ(stateNumber(state, "optionIndex"), c.index) << c.keys;
    EXPECT_EQ(stateNumber(state, "optionVariant"), c.variant) << c.keys;
    EXPECT_EQ(stateText(state, "optionLetter"), c.letter) << c.keys;
    EXPECT_EQ(stateNumber(state, "letterColumn"), c.column) << c.keys;
  }
}

TEST(OptionLine, EnterReturnsTheLetterOrItsVariantForm) {
  struct EnterCase {
    const char* keys;
    std::string answer;
  };
  // {Enter} answers as if the chosen form had been typed: Shift gives the capital, Ctrl the
  // control character (s is the 19th letter, so 0x13, and c gives 3), and Alt a string of two
  // characters. A letter typed directly, like "R", is the answer without any cursor key. {Enter}
  // with no letter chosen answers with itself.
  const std::vector<EnterCase> cases = {
      {"{Right*8}{Enter}", "s"},
      {"{Right*9}{Enter}", "S"},
      {"{Right*10}{Enter}", "\x13"},
      {"{Right*11}{Enter}", std::string(" \x1f")},
      {"{Right*5}{Enter}", "\x03"},
      {"R", "R"},
      {"{Enter}", "\r"},
  };
  for (const EnterCase& c : cases) {
    Scenario scenario;
    // With no block held, the copy function shows its option line again after any of these.
    ASSERT_EQ(scenario.run(std::string("n {F7} ") + c.keys + " {state s.json} {text t.txt}").status, 0) << c.keys;
    EXPECT_EQ(stateText(scenario.state("s.json"), "copyOption"), c.answer) << c.keys;
    EXPECT_EQ(bottomRow(scenario, "t.txt").substr(0, 18), "COPY:e c o a s r m") << c.keys;
  }
}

TEST(OptionLine, EscKeepsTheFunctionWaitingAndNEndsIt) {
  Scenario scenario;
  // Here Esc comes before an option has been chosen, so function 7 stays active behind the
  // ordinary cursor mode and {Enter} can bring its line back. Once an option is running, Esc ends
  // the function instead, as EscStopsTheOperationAndJudgesTheNextKey shows.
  ASSERT_EQ(scenario.run("n {F7} {Esc} {state esc.json} {text esc.txt} {Enter} {state enter.json} n {state n.json}").status, 0);
  EXPECT_EQ(stateNumber(scenario.state("esc.json"), "activeFunction"), 7);
  EXPECT_EQ(bottomRow(scenario, "esc.txt").substr(0, 22), "CURSOR MODE     Page 1");
  EXPECT_EQ(stateNumber(scenario.state("enter.json"), "optionIndex"), 1) << "Enter brings the line back";
  // While the option line waits, the eighth trap alone stays on, which fits F8 still changing the
  // colour there. A stopped trap remembers its key for later, whereas one that is off loses it.
  EXPECT_EQ(machineTraps(scenario.state("enter.json")),
            "[\"stop\",\"stop\",\"stop\",\"stop\",\"stop\",\"stop\",\"stop\",\"on\",\"stop\",\"stop\","
            "\"stop\",\"off\",\"off\",\"stop\"]");
  EXPECT_EQ(stateNumber(scenario.state("n.json"), "activeFunction"), 0);
}

TEST(OptionLine, F8ChangesTheColourWhileTheLineWaits) {
  Scenario scenario;
  ASSERT_EQ(scenario.run("n {F7} {Right} {F8} {state s.json} {text t.txt}").status, 0);
  const std::string state = scenario.state("s.json");
  EXPECT_EQ(stateNumber(state, "currentColour"), 2);
  EXPECT_EQ(stateNumber(state, "optionIndex"), 2);
  const std::string row = bottomRow(scenario, "t.txt");
  // These cells lie just before the colour digits and belong to the option line's own text. They
  // must survive F8, which would not be so if the whole prompt line were rewritten.
  EXPECT_EQ(columns(row, 25, 4), "e cu") << "only the indicator cells change";
  EXPECT_EQ(columns(row, 33, 1), "2");
}

TEST(Colour, F8StepsThroughTheColoursOfTheMode) {
  struct ColourCase {
    const char* keys;
    int colour, digitColumn;
  };
  // The colour starts at 1 and wraps after the last one of the mode: 3 goes to 0 in four colours,
  // and 1 goes to 0 in two. The digit of colour c is checked at column 29 + 2c, so each colour has
  // a cell of its own.
  const ColourCase cases[] = {
      {"{F8}", 2, 33}, {"{F8*2}", 3, 35}, {"{F8*3}", 0, 29}, {"{F8*4}", 1, 31},
      {"{Shift-Tab}{F8}", 0, 29}, {"{Shift-Tab}{F8*2}", 1, 31},
  };
  for (const ColourCase& c : cases) {
    Scenario scenario;
    ASSERT_EQ(scenario.run(std::string("n ") + c.keys + " {state s.json} {text t.txt}").status, 0) << c.keys;
    EXPECT_EQ(stateNumber(scenario.state("s.json"), "currentColour"), c.colour) << c.keys;
    EXPECT_EQ(columns(bottomRow(scenario, "t.txt"), c.digitColumn, 1), std::to_string(c.colour)) << c.keys;
  }
}

TEST(Cancel, EscStopsTheOperationAndJudgesTheNextKey) {
  Scenario scenario;
  // The "c" starts a copy, so Esc stops it and clears the copy state, the cursor action and the
  // active function. The key pressed at the message is not swallowed: a second Esc brings the
  // message again, and "R" is taken as the next command key.
  ASSERT_EQ(scenario.run("n {F7} c {Esc} {text stopped.txt} {state s.json} {Esc} {text again.txt} R {state r.json}").status, 0);
  EXPECT_EQ(bottomRow(scenario, "stopped.txt"), "Operation stopped. (any key)");
  const std::string state = scenario.state("s.json");
  EXPECT_EQ(stateNumber(state, "copyState"), 0);
  EXPECT_EQ(stateNumber(state, "cursorAction"), 0);
  EXPECT_EQ(stateNumber(state, "activeFunction"), 0);
  EXPECT_EQ(bottomRow(scenario, "again.txt"), "Operation stopped. (any key)");
  EXPECT_EQ(stateText(scenario.state("r.json"), "keyText"), "R");
}

TEST(Confirm, CapitalsRemindAndOtherKeysAskAgain) {
  Scenario scenario;
  // None of Y, q, N and Esc settles the question. The small "y" after them still accepts the text,
  // which is why the workspace becomes valid and "AB" stays on the screen.
  ASSERT_EQ(scenario.run("n {F6} t AB{Enter} {text ask.txt} Y {text remind.txt} q {text again.txt} N {Esc} y {state s.json} {text accepted.txt}").status, 0);
  EXPECT_EQ(bottomRow(scenario, "ask.txt"), "Correct(y/n)?");
  EXPECT_EQ(bottomRow(scenario, "remind.txt"), "Use lowercase as primary");
  EXPECT_EQ(bottomRow(scenario, "again.txt"), "Correct(y/n)?");
  EXPECT_EQ(stateNumber(scenario.state("s.json"), "pagesValid"), 1);
  EXPECT_EQ(columns(scenario.textRows("accepted.txt")[12], 21, 2), "AB");
}

TEST(Commands, ValuesAskedOnThePromptLine) {
  struct CommandCase {
    const char* keys;
    const char* field;
    double number;
    const char* text;
  };
  // An answer of 0 does not store 0: the width becomes 8 and the length 2. A single drive letter
  // gets its colon, an empty answer gives "b:", and two characters are taken as they stand. A
  // letter typed where a number is wanted is asked again, so the 3 after "x" is what counts.
  const CommandCase cases[] = {
      {"B 2{Enter}", "eraseColour", 2, nullptr},
      {"P 12{Enter}", "screenPrintWidth", 12, nullptr},
      {"P 0{Enter}", "screenPrintWidth", 8, nullptr},
      {"{Alt-P} 3{Enter}", "screenPrintLength", 3, nullptr},
      {"{Alt-P} 0{Enter}", "screenPrintLength", 2, nullptr},
      {"$ 1.5{Enter}", "screenRatio", 1.5, nullptr},
      {"D a{Enter}", "workspaceDrive", 0, "a:"},
      {"D {Enter}", "workspaceDrive", 0, "b:"},
      {"D xy{Enter}", "workspaceDrive", 0, "xy"},
      {"B x{Enter} 3{Enter}", "eraseColour", 3, nullptr},
  };
  for (const CommandCase& c : cases) {
    Scenario scenario;
    ASSERT_EQ(scenario.run(std::string("n ") + c.keys + " {state s.json}").status, 0) << c.keys;
    const std::string state = scenario.state("s.json");
    // A case with a text expects a string field and ignores its number; nullptr selects the
    // numeric comparison.
    if (c.text) EXPECT_EQ(stateText(state, c.field), c.text) << c.keys;
    else EXPECT_FLOAT_EQ(stateNumber(state, c.field), c.number) << c.keys;
  }
}

TEST(Commands, AltPKeepsItsPromptUntilTheLineIsNextWritten) {
  Scenario scenario;
  // The 2 is the length in force when the question was asked, and the 3 is the answer as typed.
  // Both are still readable after {Enter}, since no other key has caused the line to be written.
  ASSERT_EQ(scenario.run("n {Alt-P} 3{Enter} {text t.txt}").status, 0);
  EXPECT_EQ(bottomRow(scenario, "t.txt").substr(0, 23), "Length= 2 New value? 3");
}

TEST(Commands, HListsTheFunctionKeysAndComesBack) {
  Scenario scenario;
  // Key n stands on row n - 1, and F2 is listed without a name. Any key other than a function key,
  // here "x", is enough to return to the command loop.
  ASSERT_EQ(scenario.run("n H {text list.txt} x {text back.txt}").status, 0);
  const auto list = scenario.textRows("list.txt");
  EXPECT_EQ(list[0], "F1 mods");
  EXPECT_EQ(list[1], "F2");
  EXPECT_EQ(list[6], "F7 copy");
  EXPECT_EQ(list[9], "F10 files");
  EXPECT_EQ(list[24], "Select function key then <h>elp");
  EXPECT_EQ(bottomRow(scenario, "back.txt").substr(0, 22), "CURSOR MODE     Page 1");
}

TEST(Commands, QuestionMarkShowsTheKeyLine) {
  Scenario scenario;
  ASSERT_EQ(scenario.run("n ? {text keys.txt}").status, 0);
  // Each key takes four cells, its digit and a label of three letters, so F7 starts at 6 x 4 = 24.
  // F2 keeps its cells although its label is blank.
  const std::string row = bottomRow(scenario, "keys.txt");
  EXPECT_EQ(row.substr(0, 12), "1mod2   3set");
  EXPECT_EQ(row.substr(24, 4), "7cop");
}

TEST(Commands, FiveShowsTheColourUnderTheCursor) {
  Scenario scenario;
  // The cursor itself is drawn in colour 3 at this pixel, so the 0 shown must be the picture's
  // colour beneath it. The number goes into the two cells that otherwise show the speed.
  ASSERT_EQ(scenario.run("n 5 {text t.txt} {dump d.bin}").status, 0);
  EXPECT_EQ(columns(bottomRow(scenario, "t.txt"), 36, 2), " 0");
  EXPECT_EQ(dumpPixel(scenario.read("d.bin"), 1, 150, 100), 3) << "the cursor is back";
}

TEST(Commands, EnterWithoutAFunctionOnlyRewritesThePromptLine) {
  Scenario scenario;
  // With no function waiting, {Enter} has no option line to bring back, so it must not make one
  // active.
  ASSERT_EQ(scenario.run("n {Enter} {state s.json} {text t.txt}").status, 0);
  EXPECT_EQ(stateNumber(scenario.state("s.json"), "activeFunction"), 0);
  EXPECT_EQ(bottomRow(scenario, "t.txt").substr(0, 22), "CURSOR MODE     Page 1");
}

}  // namespace
