// What the paper printer shows of the program's own prints: the dot print of a screen is the
// screen turned a quarter turn anticlockwise, one dot a screen bit; the character print of the
// whole screen holds a symbol for every pixel's colour; and the program leaves the pictures of a
// job's sheets beside it in the printer folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../unit/paper_sheets.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/printer.h"
#include "printed_screen.h"
#include "program_run.h"
#include "scenario.h"
#include "session/cursor_image.h"

namespace fs = std::filesystem;

namespace {

constexpr double margin = paperMarginInches;

std::string job(const Scenario& scenario, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "job-%04d.prn", n);
  return scenario.read(fs::path("../home/printer") / name);
}

// The screen's bits from left to right: two a pixel in the 4-colour mode, one in the 2-colour.
bool screenBit(const std::vector<int16_t>& colour, int mode, int bit, int y) {
  if (mode == 2) return colour[y * 640 + bit] != 0;
  return (colour[y * 320 + bit / 2] >> (1 - bit % 2)) & 1;
}

// Bit column b lies in the pass of its four bits from the right edge, its pin counted from the
// right; the first pass end feeds the paper before any dot, and row y runs along the line as
// dots y R to y R + R - 1.
::testing::AssertionResult dotForDot(const std::vector<Sheet>& sheets, const std::vector<int16_t>& colour,
                                     int mode, int repeat, int step) {
  for (int bit = 0; bit < 640; ++bit) {
    const int pass = (639 - bit) / 4, pin = (639 - bit) % 4;
    const double down = margin + (pass + 1) * step / 144.0 + (pin + 0.5) / 72;
    for (int y = 0; y < 200; ++y)
      for (int r = 0; r < repeat; ++r) {
        const double across = margin + (y * repeat + r + 0.5) / 60;
        if (inked(sheets, across, down) != screenBit(colour, mode, bit, y))
          return ::testing::AssertionFailure() << "bit column " << bit << ", row " << y << ", dot " << r;
      }
  }
  return ::testing::AssertionSuccess();
}

// Nothing above the first pass, nothing beyond the end of the rows.
::testing::AssertionResult noInkBeside(const std::vector<Sheet>& sheets, int repeat, int step) {
  const int firstPass = static_cast<int>(std::floor((margin + step / 144.0) * paperPixelsPerInch));
  const int lineEnd = static_cast<int>(std::ceil((margin + 200.0 * repeat / 60) * paperPixelsPerInch));
  for (size_t k = 0; k < sheets.size(); ++k)
    for (int y = 0; y < sheets[k].height; ++y)
      for (int x = 0; x < sheets[k].width; ++x)
        if ((x >= lineEnd || (k == 0 && y < firstPass)) && sheets[k].pixels[y * sheets[k].width + x] != paperWhite)
          return ::testing::AssertionFailure() << "ink at " << x << ", " << y << " of sheet " << k + 1;
  return ::testing::AssertionSuccess();
}

// The direct dot print with its length R and width byte, and the print-screen key's page.
TEST(PaperDotPrint, TheScreenPrintsTurnedAQuarterTurnOneDotABit) {
  struct Case {
    int mode;
    float length;
    int16_t width;
    size_t sheets;
    int paperWidth;
  };
  const Case cases[] = {{1, 2, 8, 1, 1224}, {2, 2, 8, 1, 1224}, {2, 3, 16, 2, 2142}, {1, 1, 8, 1, 1224}};
  for (const Case& c : cases) {
    Scenario scenario;
    ProgramRun run(scenario);
    startIn(scenario, run, c.mode);
    run.state().printerNumber = 1;
    run.state().screenPrintLength = c.length;
    run.state().screenPrintWidth = c.width;
    const std::vector<int16_t> colour = drawTestPicture(run, 7 + c.mode);
    run.more("{F4} p y y x");
    ASSERT_EQ(run.status, 0) << run.message;
    const std::vector<Sheet> sheets = renderJob(job(scenario, 1), '\r');
    ASSERT_EQ(sheets.size(), c.sheets) << c.mode << " " << c.length << " " << c.width;
    EXPECT_EQ(sheets[0].width, c.paperWidth) << c.mode << " " << c.length;
    const int repeat = static_cast<int>(std::lround(c.length));
    EXPECT_TRUE(dotForDot(sheets, colour, c.mode, repeat, c.width)) << c.mode << " " << c.length << " " << c.width;
    EXPECT_TRUE(noInkBeside(sheets, repeat, c.width)) << c.mode << " " << c.length << " " << c.width;
  }
}

TEST(PaperDotPrint, ThePrintScreenKeysPageIsTheSamePicture) {
  for (const int mode : {1, 2}) {
    Scenario scenario;
    ProgramRun run(scenario);
    startIn(scenario, run, mode);
    const std::vector<int16_t> colour = drawTestPicture(run, 11);
    printScreen(run.machine());
    const std::vector<Sheet> sheets = renderJob(job(scenario, 1), '\r');
    ASSERT_EQ(sheets.size(), 1u) << mode;
    EXPECT_TRUE(dotForDot(sheets, colour, mode, 2, 8)) << mode;
  }
}

// The symbol of a printed cell, told by the font rows 3 and 4 of its glyph.
using GlyphRows = std::pair<uint8_t, uint8_t>;

GlyphRows ownRows(char symbol) {
  const auto code = static_cast<uint8_t>(symbol);
  if (code == 127) return {0xFF, 0xFF};  // the solid block
  return {fontGlyph(code)[3], fontGlyph(code)[4]};
}

int printedSymbol(const std::vector<Sheet>& sheets, double across, double down, const std::string& symbols) {
  const double width = 1.0 / 17;
  const GlyphRows rows{glyphRowAt(sheets, across, down, width, 3), glyphRowAt(sheets, across, down, width, 4)};
  for (size_t k = 0; k < symbols.size(); ++k)
    if (rows == ownRows(symbols[k])) return static_cast<int>(k);
  return -1;
}

// The whole screen in size 1 on an 80-column printer: the bands of 131 rows (65 in the 2-colour
// mode, each pixel two characters), each band from the screen's right column to its left, every
// line 8/72 inch below the last, and a form feed after each band. The table's line step is that
// of the glyphs' eight pins, so that no line prints over another and every cell shows its symbol
// alone (the shipped tables' steps, which keep the screen's shape, lay the lines over each other).
TEST(PaperCharacterPrint, TheWholeScreenPrintsAsAGridOfItsColoursSymbols) {
  struct Case {
    int mode;
    std::string symbols;
    std::vector<std::pair<int, int>> bands;
    size_t sheets;
  };
  const Case cases[] = {
      {1, " +*\x7f", {{0, 130}, {131, 199}}, 8},
      {2, " \x7f", {{0, 64}, {65, 128}, {129, 192}, {193, 199}}, 28},
  };
  for (const Case& c : cases) {
    for (size_t a = 0; a < c.symbols.size(); ++a)
      for (size_t b = a + 1; b < c.symbols.size(); ++b)
        ASSERT_NE(ownRows(c.symbols[a]), ownRows(c.symbols[b])) << "the font rows 3 and 4 tell the symbols apart";
    Scenario scenario;
    scenario.write("../home/prntr3.tbl", "\"Apart\"\"13\"\"80\"\"\x1bP\x0f\x1b\x41\x08\"\"\"\"\"\"\r\n\x1a");
    ProgramRun run(scenario);
    startIn(scenario, run, c.mode);
    run.state().printerNumber = 3;
    const std::vector<int16_t> colour = drawTestPicture(run, 3);
    run.more("{F4} Z {Enter} 1{Enter}");
    ASSERT_EQ(run.status, 0) << run.message;
    const std::vector<Sheet> sheets = renderJob(job(scenario, 1), '\r');
    EXPECT_EQ(sheets.size(), c.sheets) << c.mode;
    const double step = 8.0 / 72;
    const int width = 320 * c.mode;
    double down = margin + step;  // the pitch codes end with the line byte
    for (const auto& [first, last] : c.bands) {
      for (int x = width - 1; x >= 0; --x, down += step)
        for (int y = first; y <= last; ++y)
          for (int copy = 0; copy < c.mode; ++copy) {
            const double across = margin + ((y - first) * c.mode + copy) / 17.0;
            const int symbol = printedSymbol(sheets, across, down, c.symbols);
            ASSERT_EQ(symbol, colour[y * width + x]) << "mode " << c.mode << ", pixel " << x << ", " << y;
          }
      down = (std::floor((down - margin) / sheetHeightInches) + 1) * sheetHeightInches + margin + step;
    }
  }
}

// The program's own run: a print on a table whose line byte is 10 leaves the sheets of that line
// byte beside the job, and the print-screen key's page its own, each named on standard output,
// and then each job's PDF.
TEST(PaperJobs, TheProgramLeavesTheSheetsOfEveryJobInThePrinterFolder) {
  Scenario scenario;
  scenario.write("../home/prntr3.tbl", "\"LF\"\"10\"\"80\"\"\x0f\"\"\x1bM\"\"\x1bP\"\r\n\x1a");
  scenario.write("../home/mergf.dft", " 3 \r\n\x1a");
  const RunResult result = scenario.run("n {F6} t AB{Enter} y {PrtSc} {F4} Z {Enter} 3{Enter}", ">names.txt");
  ASSERT_EQ(result.status, 0) << result.errors;
  const fs::path folder = scenario.home / "printer";
  std::string names;
  const std::vector<Sheet> page = renderJob(job(scenario, 1), '\r');
  ASSERT_EQ(page.size(), 1u);
  EXPECT_TRUE(readSheet(folder / "job-0001-1.png").pixels == page[0].pixels);
  names += "Saved " + (folder / "job-0001-1.png").string() + "\nSaved " + (folder / "job-0001.pdf").string() + "\n";
  EXPECT_FALSE(fs::exists(folder / "job-0001-2.png"));
  const std::vector<Sheet> print = renderJob(job(scenario, 2), '\n');
  ASSERT_GT(print.size(), 1u);
  for (size_t k = 0; k < print.size(); ++k) {
    const fs::path sheet = folder / ("job-0002-" + std::to_string(k + 1) + ".png");
    EXPECT_TRUE(readSheet(sheet).pixels == print[k].pixels) << sheet;
    names += "Saved " + sheet.string() + "\n";
  }
  names += "Saved " + (folder / "job-0002.pdf").string() + "\n";
  EXPECT_EQ(scenario.read("names.txt"), names);
  EXPECT_FALSE(fs::exists(folder / ("job-0002-" + std::to_string(print.size() + 1) + ".png")));
  const std::vector<Sheet> byCarriageReturn = renderJob(job(scenario, 2), '\r');
  bool same = byCarriageReturn.size() == print.size();
  for (size_t k = 0; same && k < print.size(); ++k) same = byCarriageReturn[k].pixels == print[k].pixels;
  EXPECT_FALSE(same) << "the sheets follow the table's line byte";
}

// Past job-9999 each job still gets a file of its own and only its own sheet and PDF.
TEST(PaperJobs, TwentyPrintScreensAfterJob9999GiveTwentyJobsOfOneSheetEach) {
  Scenario scenario;
  const fs::path folder = scenario.home / "printer";
  fs::create_directories(folder);
  scenario.write("../home/printer/job-9999.prn", "earlier\f");
  std::string keys = "n";
  for (int k = 0; k < 20; ++k) keys += " {PrtSc}";
  const RunResult result = scenario.run(keys, ">names.txt");
  ASSERT_EQ(result.status, 0) << result.errors;
  std::string page;
  for (int number = 10000; number < 10020; ++number) {
    const std::string job = "job-" + std::to_string(number);
    const std::string bytes = scenario.read(fs::path("../home/printer") / (job + ".prn"));
    if (number == 10000) page = bytes;
    EXPECT_TRUE(!bytes.empty() && bytes == page) << job;
    EXPECT_TRUE(fs::exists(folder / (job + "-1.png"))) << job;
    EXPECT_FALSE(fs::exists(folder / (job + "-2.png"))) << job;
    EXPECT_TRUE(fs::exists(folder / (job + ".pdf"))) << job;
  }
  EXPECT_FALSE(fs::exists(folder / "job-10020.prn"));
  EXPECT_EQ(scenario.read("../home/printer/job-9999.prn"), "earlier\f");
  const std::string names = scenario.read("names.txt");
  EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 40) << names;
}

}  // namespace
