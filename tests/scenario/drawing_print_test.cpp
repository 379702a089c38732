// Whole-program sessions of the drawing print (F4): the bytes the printer receives for the whole
// screen and for zones in every kind of size, the band lengths and form feeds, the questions with
// their wrong answers, Esc during the print, and the ways a print fails without costing the
// drawing.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/disk.h"
#include "platform/display.h"
#include "program_run.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

using Codes = std::array<std::string, 3>;

// Distinct codes for the three pitches, so that the first bytes of a job tell which was used.
const Codes dotCodes{"\x1b\x0f\x1b" "A\n", "\x1b:\x1b" "A\x0c", "\x1b\x12\x1b" "0"};

void writeTable(const Scenario& scenario, char digit, const std::string& lineFeed,
                const std::string& width, const Codes& codes = dotCodes) {
  const std::string line = "\"DOTS\"\"" + lineFeed + "\"\"" + width + "\"\"" + codes[0] + "\"\"" +
                           codes[1] + "\"\"" + codes[2] + "\"\r\n\x1a";
  scenario.write(fs::path("../home") / (std::string("prntr") + digit + ".tbl"), line);
}

std::string job(const Scenario& scenario, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "job-%04d.prn", n);
  return scenario.read(fs::path("../home/printer") / name);
}

bool noJob(const Scenario& scenario) { return !fs::exists(scenario.home / "printer" / "job-0001.prn"); }

using Picture = std::map<std::pair<int, int>, int>;  // (x, y) to colour; the rest is colour 0

// A few pixels near the corners and the band edges; the bottom text row is made the picture's own
// by keeping it in rowBlock, which the print puts back before it reads the screen.
Picture testPicture(int mode) {
  if (mode == 1) return {{{319, 0}, 1}, {{0, 199}, 2}, {{5, 131}, 3}, {{100, 95}, 1}, {{200, 192}, 3}};
  return {{{639, 0}, 1}, {{0, 199}, 1}, {{5, 131}, 1}, {{100, 65}, 1}, {{400, 193}, 1}};
}

void drawPicture(ProgramRun& run, const Picture& picture) {
  const auto right = static_cast<int16_t>(320 * run.state().screenMode - 1);
  fillBox(run.machine(), 0, 192, right, 199, 0);
  for (const auto& [at, colour] : picture)
    setPixel(run.machine(), static_cast<int16_t>(at.first), static_cast<int16_t>(at.second),
             static_cast<int16_t>(colour));
  captureBlock(run.machine(), 0, 192, right, 199, run.state().rowBlock);
}

struct Expected {
  std::string codes;
  std::string symbols;
  int mode = 1, repeat = 1;
  char lineByte = '\r';
  int left = 0, right = 319;
  std::vector<std::pair<int, int>> bands;  // first and last row of each
};

// What the printer receives: the pitch codes and a carriage return, then each band from the right
// column to the left, every column as `repeat` lines of symbols, the band ended by a form feed.
std::string expectedPrint(const Expected& e, const Picture& picture) {
  std::string bytes = e.codes + "\r";
  for (const auto& [first, last] : e.bands) {
    for (int x = e.right; x >= e.left; --x) {
      std::string line;
      for (int y = first; y <= last; ++y) {
        const auto pixel = picture.find({x, y});
        const int colour = pixel == picture.end() ? 0 : pixel->second;
        line += std::string(static_cast<size_t>(e.mode * e.repeat), e.symbols[colour]);
      }
      for (int k = 0; k < e.repeat; ++k) bytes += line + e.lineByte;
    }
    bytes += "\x0c\r";
  }
  return bytes;
}

// Printer jobs are long: a mismatch is told by its place and a few bytes around it.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const size_t from = at < 8 ? 0 : at - 8;
  return ::testing::AssertionFailure()
         << actual.size() << " bytes, expected " << expected.size() << "; first difference at "
         << at << ": " << ::testing::PrintToString(actual.substr(from, 24)) << " against "
         << ::testing::PrintToString(expected.substr(from, 24));
}

ProgramRun& started(ProgramRun& run, int16_t printer = 2) {
  run.start("n");
  run.state().printerNumber = printer;
  return run;
}

TEST(DrawingPrintBands, TheWholeScreenPrintsInBandsOfTheSizesRows) {
  struct Case {
    int mode;
    const char* width;
    int size;
    int bandRows, repeat;
    std::vector<std::pair<int, int>> bands;
  };
  const Case cases[] = {
      {1, "80", 1, 131, 1, {{0, 130}, {131, 199}}},
      {1, "80", 2, 95, 1, {{0, 94}, {95, 188}, {189, 199}}},
      {1, "80", 3, 79, 1, {{0, 78}, {79, 156}, {157, 199}}},
      {1, "80", 4, 65, 2, {{0, 64}, {65, 128}, {129, 192}, {193, 199}}},
      {2, "80", 1, 65, 1, {{0, 64}, {65, 128}, {129, 192}, {193, 199}}},
      {1, "132", 1, 217, 1, {{0, 199}}},
      {1, "80.4", 6, 39, 2, {{0, 38}, {39, 76}, {77, 114}, {115, 152}, {153, 190}, {191, 199}}},
  };
  for (const Case& c : cases) {
    const std::string label = "mode " + std::to_string(c.mode) + ", width " + c.width + ", size " +
                              std::to_string(c.size);
    Scenario scenario;
    if (c.mode == 2) scenario.setDefault(1, "\"h\"");
    writeTable(scenario, '2', "13", c.width);
    ProgramRun run(scenario);
    started(run);
    const Picture picture = testPicture(c.mode);
    drawPicture(run, picture);
    run.more("{F4} Z {Enter} " + std::to_string(c.size) + "{Enter}");
    ASSERT_EQ(run.status, 0) << label << ": " << run.message;
    EXPECT_EQ(run.state().print.bandRows, c.bandRows) << label;
    Expected e{.codes = dotCodes[(c.size - 1) % 3],
               .symbols = c.mode == 1 ? " +*\x7f" : " \x7f",
               .mode = c.mode,
               .repeat = c.repeat,
               .right = 320 * c.mode - 1,
               .bands = c.bands};
    EXPECT_TRUE(sameBytes(job(scenario, 1), expectedPrint(e, picture))) << label;
    EXPECT_TRUE(run.state().cursorImage.cursorShown) << label;
    EXPECT_EQ(run.state().activeFunction, ActiveFunction::none) << label;
    EXPECT_EQ(run.machine().disk.channel.kind, ChannelKind::Closed) << label;
  }
}

// The picture turned a quarter turn: the zone's right column is the first line, and along a line
// the rows run from the top down.
TEST(DrawingPrintBands, ASmallZonePrintsItsColumnsFromTheRight) {
  Scenario scenario;
  writeTable(scenario, '2', "13", "80", {"\x1b\x0f", "", ""});
  ProgramRun run(scenario);
  started(run);
  drawPicture(run, {{{12, 10}, 1}, {{10, 11}, 3}});
  SessionState& s = run.state();
  s.cursorX = s.newCursorX = 10;
  s.cursorY = s.newCursorY = 10;
  run.more("k {F4} z");
  s.cursorX = s.newCursorX = 12;
  s.cursorY = s.newCursorY = 11;
  run.more("{F4} {Enter} 1{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(job(scenario, 1), "\x1b\x0f\r+ \r  \r \x7f\r\x0c\r");
}

// A zone of N + 1 rows is one band; one row more makes two. The corners may be marked in either
// order, and Enter completes the zone as F4 does.
TEST(DrawingPrintBands, AZoneOfNPlusOneRowsIsOneBand) {
  struct Case {
    const char* what;
    int anchorX, anchorY, cornerX, cornerY;
    const char* complete;
    std::vector<std::pair<int, int>> bands;
  };
  const Case cases[] = {
      {"80 rows", 10, 10, 20, 89, "{F4}", {{10, 89}}},
      {"80 rows, marked from the bottom right", 20, 89, 10, 10, "{F4}", {{10, 89}}},
      {"80 rows, completed with Enter", 10, 10, 20, 89, "{Enter}", {{10, 89}}},
      {"81 rows", 10, 10, 20, 90, "{F4}", {{10, 88}, {89, 90}}},
  };
  for (const Case& c : cases) {
    Scenario scenario;
    writeTable(scenario, '2', "10", "80");
    ProgramRun run(scenario);
    started(run);
    const Picture picture = {{{20, 10}, 1}, {{10, 89}, 2}, {{15, 90}, 3}, {{21, 50}, 3}};
    drawPicture(run, picture);
    SessionState& s = run.state();
    s.cursorX = s.newCursorX = static_cast<int16_t>(c.anchorX);
    s.cursorY = s.newCursorY = static_cast<float>(c.anchorY);
    run.more("k {F4} z");
    ASSERT_EQ(s.cursorAction, CursorAction::rubberBox) << c.what;
    s.cursorX = s.newCursorX = static_cast<int16_t>(c.cornerX);
    s.cursorY = s.newCursorY = static_cast<float>(c.cornerY);
    run.more(std::string(c.complete) + " .oO#{Enter} 3{Enter}");
    ASSERT_EQ(run.status, 0) << c.what << ": " << run.message;
    const Expected e{.codes = dotCodes[2], .symbols = ".oO#", .lineByte = '\n', .left = 10,
                     .right = 20, .bands = c.bands};
    EXPECT_TRUE(sameBytes(job(scenario, 1), expectedPrint(e, picture))) << c.what;
    EXPECT_EQ(s.cursorAction, CursorAction::none) << c.what;
    EXPECT_EQ(s.activeFunction, ActiveFunction::none) << c.what;
  }
}

// Symbols of the wrong length are refused with a beep; an empty answer takes the defaults. Sizes
// that are no whole number from 1 up ask again without a word; "h" does too while there is no
// help viewer.
TEST(DrawingPrintQuestions, WrongSymbolsAndSizesAreAskedAgain) {
  Scenario scenario;
  writeTable(scenario, '2', "13", "132");
  ProgramRun run(scenario);
  started(run);
  run.more("{F4} Z abc{Enter} {text symbols.txt} abcde{Enter} {Enter} 0{Enter} -2{Enter} x{Enter} "
           "h{Enter} {text help.txt} {Space} {text size.txt} 1{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(bottomRow(scenario, "symbols.txt"), "Enter 4 symbols to print with abc");
  EXPECT_NE(scenario.read("help.txt").find("hel - PRINT SIZE"), std::string::npos);
  EXPECT_EQ(bottomRow(scenario, "size.txt"), "Enter size?");
  EXPECT_EQ(run.machine().beeps, 2);
  EXPECT_EQ(run.state().print.colourSymbols, " +*\x7f");
  EXPECT_EQ(run.state().print.sizeNumber, 1);
  const std::string bytes = job(scenario, 1);
  EXPECT_EQ(bytes.substr(0, dotCodes[0].size() + 1), dotCodes[0] + "\r");
  EXPECT_EQ(bytes.size(), dotCodes[0].size() + 1 + 320 * (200 + 1) + 2);  // N = 217: one band
}

// The refusal stays on the screen until a key is pressed, and that key is not part of the next
// answer. Sizes whose bands would hold fewer than two rows are refused like a missing pitch.
TEST(DrawingPrintQuestions, AnUnavailableSizeIsShownUntilAKeyIsPressed) {
  Scenario scenario;
  writeTable(scenario, '1', "13", "80", {dotCodes[0], "", dotCodes[2]});
  ProgramRun run(scenario);
  started(run, 1);
  run.more("{F4} Z {Enter} 2{Enter} {text refused.txt} 9 5{Enter} 9 8{Enter} 9 81{Enter} 9 "
           "40000{Enter} 9 78{Enter} {Esc}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(bottomRow(scenario, "refused.txt"), "SIZE NOT AVAILABLE WITH CURRENT PRINTER");
  EXPECT_EQ(run.state().print.sizeNumber, 78);
  EXPECT_EQ(run.state().print.bandRows, 2);  // 80 - 26 characters, 26 a pixel
  EXPECT_EQ(job(scenario, 1).substr(0, dotCodes[2].size()), dotCodes[2]);
}

TEST(DrawingPrintQuestions, SizesOneAndThreePrintWhereOnlyPitchTwoIsMissing) {
  for (const int size : {1, 3}) {
    Scenario scenario;
    writeTable(scenario, '1', "13", "80", {dotCodes[0], "", dotCodes[2]});
    ProgramRun run(scenario);
    started(run, 1);
    run.more("{F4} Z {Enter} " + std::to_string(size) + "{Enter} {Esc}");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(job(scenario, 1).substr(0, dotCodes[size - 1].size()), dotCodes[size - 1]) << size;
  }
}

// Esc is looked for after each column: the lines already sent stay, no form feed follows. Any
// other key is taken and dropped.
TEST(DrawingPrintEsc, StopsAfterTheCurrentColumnAndALetterDoesNot) {
  struct Case {
    const char* keys;
    int columns;
  };
  const Case cases[] = {{"{Esc}", 1}, {"q {Esc}", 2}, {"q w e {Esc}", 4}};
  for (const Case& c : cases) {
    Scenario scenario;
    writeTable(scenario, '2', "13", "80");
    ProgramRun run(scenario);
    started(run);
    run.more(std::string("{F4} Z {Enter} 3{Enter} ") + c.keys);
    ASSERT_EQ(run.status, 0) << c.keys << ": " << run.message;
    std::string expected = dotCodes[2] + "\r";
    for (int column = 0; column < c.columns; ++column) expected += std::string(79, ' ') + "\r";
    EXPECT_EQ(job(scenario, 1), expected) << c.keys;
    EXPECT_TRUE(run.state().cursorImage.cursorShown) << c.keys;
    EXPECT_EQ(run.machine().disk.channel.kind, ChannelKind::Closed) << c.keys;
    EXPECT_NE(run.text().find("CURSOR MODE"), std::string::npos) << c.keys;
  }
}

// The shipped installation prints from the first start: printer 1, an 80-column dot printer.
TEST(DrawingPrintShipped, TheFirstStartPrintsOnPrinterOne) {
  Scenario scenario;
  ASSERT_EQ(scenario.run("n {F4} Z {Enter} 1{Enter}").status, 0);
  const std::string bytes = job(scenario, 1);
  const std::string codes = "\x1bP\x0f\x1b\x33\x0b\r";
  EXPECT_EQ(bytes.substr(0, codes.size()), codes);
  EXPECT_EQ(bytes.size(), codes.size() + 320 * (131 + 1) + 2 + 320 * (69 + 1) + 2);
}

TEST(DrawingPrintFailures, WithoutAPrinterNothingIsPrinted) {
  Scenario scenario;
  ProgramRun run(scenario);
  started(run, 0);
  run.more("{F4} Z {text none.txt} x");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(bottomRow(scenario, "none.txt"), "Select printer with F3");
  EXPECT_TRUE(noJob(scenario));
  EXPECT_TRUE(run.state().cursorImage.cursorShown);
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
}

// A missing table and a printer that does not answer are reported; a jammed printer or one out of
// paper is reported too, with the platform's words, and the program goes on with the drawing.
TEST(DrawingPrintFailures, PrinterFaultsAndAMissingTableAreReportedAndTheDrawingKept) {
  struct Case {
    PrinterFault fault;
    bool table;
    const char* message;
  };
  const Case cases[] = {{PrinterFault::None, false, "File not found"},
                        {PrinterFault::Timeout, true, "Printer not responding"},
                        {PrinterFault::Fault, true, "Device Fault"},
                        {PrinterFault::Paper, true, "Out of Paper"}};
  for (const Case& c : cases) {
    Scenario scenario;
    if (c.table) writeTable(scenario, '5', "13", "80");
    ProgramRun run(scenario);
    started(run, 5);
    setPixel(run.machine(), 10, 10, 2);
    run.machine().printer.fault = c.fault;
    run.more(std::string("k {F4} Z ") + (c.table ? "{Enter} 1{Enter} " : "") + "{text message.txt} x");
    ASSERT_EQ(run.status, 0) << c.message << ": " << run.message;
    EXPECT_EQ(bottomRow(scenario, "message.txt").substr(0, std::string(c.message).size()), c.message);
    EXPECT_TRUE(noJob(scenario)) << c.message;
    EXPECT_EQ(run.machine().disk.channel.kind, ChannelKind::Closed) << c.message;
    EXPECT_EQ(getPixel(run.machine(), 10, 10), 2) << c.message;
    EXPECT_TRUE(run.state().cursorImage.cursorShown) << c.message;
    EXPECT_NE(run.text().find("CURSOR MODE"), std::string::npos) << c.message;
  }
}

// A printer without any size that prints is refused before its questions, which could never end.
TEST(DrawingPrintFailures, APrinterWithoutAUsableSizeIsRefusedAtOnce) {
  struct Case {
    const char* width;
    Codes codes;
  };
  const Case cases[] = {{"80", {"", "", ""}}, {"0", dotCodes}, {"1", dotCodes}};
  for (const Case& c : cases) {
    Scenario scenario;
    writeTable(scenario, '2', "13", c.width, c.codes);
    ProgramRun run(scenario);
    started(run);
    run.more("{F4} Z {text refused.txt} x");
    ASSERT_EQ(run.status, 0) << c.width << ": " << run.message;
    EXPECT_EQ(bottomRow(scenario, "refused.txt"), "SIZE NOT AVAILABLE WITH CURRENT PRINTER") << c.width;
    EXPECT_TRUE(noJob(scenario)) << c.width;
    EXPECT_TRUE(run.state().cursorImage.cursorShown) << c.width;
    EXPECT_NE(run.text().find("CURSOR MODE"), std::string::npos) << c.width;
  }
}

// "C" may send the cursor to a centre far off the screen; a zone marked from there reaches pixels
// that have no colour. The print stops at the first of them with a beep, the job is closed after
// the pitch codes, and the program goes on with the drawing.
TEST(DrawingPrintFailures, AZoneReachingOffTheScreenStopsWithABeep) {
  Scenario scenario;
  writeTable(scenario, '2', "13", "80");
  ProgramRun run(scenario);
  started(run);
  setPixel(run.machine(), 300, 100, 2);
  run.state().centreX = 32767;
  run.state().centreY = 100;
  run.more("k C");
  ASSERT_EQ(run.state().cursorX, 32767);
  const int beeps = run.machine().beeps;
  run.more("{F4} z {Left} {F4} {Enter} 1{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.machine().beeps, beeps + 1);
  EXPECT_EQ(job(scenario, 1), dotCodes[0] + "\r");
  EXPECT_EQ(run.machine().disk.channel.kind, ChannelKind::Closed);
  EXPECT_EQ(getPixel(run.machine(), 300, 100), 2);
  EXPECT_NE(run.text().find("CURSOR MODE"), std::string::npos);
}

// A table whose line feed names no byte is refused as it is read, before the printer is opened:
// "Bad file mode", no job at all.
TEST(DrawingPrintFailures, ATableWhoseLineFeedNamesNoByteSendsNothing) {
  struct Case {
    const char* lineFeed;
    bool printed;
    char lineEnd;
  };
  const Case cases[] = {{"300", false, 0},  {"-1", false, 0},  {"255.6", false, 0},   {"", false, 0},
                        {"1e39", false, 0}, {"x13", false, 0}, {"255.4", true, '\xff'}, {" 0", true, '\0'}};
  for (const Case& c : cases) {
    Scenario scenario;
    writeTable(scenario, '2', c.lineFeed, "80");
    ProgramRun run(scenario);
    started(run);
    run.more("{F4} Z {text asked.txt} {Enter} 3{Enter} {Esc}");
    ASSERT_EQ(run.status, 0) << c.lineFeed << ": " << run.message;
    EXPECT_EQ(bottomRow(scenario, "asked.txt").starts_with("Bad file mode"), !c.printed) << c.lineFeed;
    EXPECT_EQ(run.machine().beeps, c.printed ? 0 : 1) << c.lineFeed;
    EXPECT_EQ(noJob(scenario), !c.printed) << c.lineFeed;
    if (c.printed) {
      EXPECT_EQ(job(scenario, 1).back(), c.lineEnd) << c.lineFeed;
    }
    EXPECT_EQ(run.machine().disk.channel.kind, ChannelKind::Closed) << c.lineFeed;
    EXPECT_TRUE(run.state().cursorImage.cursorShown) << c.lineFeed;
  }
}

}  // namespace
