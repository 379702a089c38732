// The paper printer: characters at the pitches and line steps of the escape codes, the line byte,
// form feeds and fanfold sheets, wide lines, dot graphics, escape sequences that print nothing,
// and the pictures written when a job in the printer folder closes.
#include "frontend/paper_printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "paper_sheets.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/font.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr double margin = paperMarginInches;

// Whether the character printed in the cell at (across, down) is `code`, all eight rows of it.
::testing::AssertionResult printsGlyph(const std::vector<Sheet>& sheets, double across, double down,
                                       double width, uint8_t code) {
  for (int row = 0; row < 8; ++row) {
    const uint8_t read = glyphRowAt(sheets, across, down, width, row);
    if (read != fontGlyph(code)[row])
      return ::testing::AssertionFailure() << "row " << row << " reads " << int(read) << ", not "
                                           << int(fontGlyph(code)[row]) << " of " << code;
  }
  return ::testing::AssertionSuccess();
}

// The pitch codes of the shipped tables and the dot printer's line step: "AB" on the first line,
// "C" in the third column two lines down.
TEST(PaperPrinterText, CharactersFollowThePitchAndTheLineStepOfTheCodes) {
  struct Case {
    const char* name;
    std::string codes;
    double perInch, lineStep;
  };
  const Case cases[] = {
      {"condensed, 15/216", "\x1bP\x0f\x1b\x33\x0f", 17, 15.0 / 216},
      {"elite, 18/216", "\x12\x1bM\x1b\x33\x12", 12, 18.0 / 216},
      {"pica, 1/8 inch", "\x12\x1bP\x1b\x30", 10, 1.0 / 8},
      {"the printer's own", "", 10, 1.0 / 6},
      {"dot printer's 12/144", "\x1b%9\x0c", 10, 12.0 / 144},
      {"condensed, 7/72", "\x0f\x1b\x31", 17, 7.0 / 72},
  };
  for (const Case& c : cases) {
    const std::vector<Sheet> sheets = renderJob(c.codes + "AB\r\r  C", '\r');
    ASSERT_EQ(sheets.size(), 1u) << c.name;
    EXPECT_EQ(sheets[0].width, 1224) << c.name;
    EXPECT_EQ(sheets[0].height, 1584) << c.name;
    const double width = 1 / c.perInch;
    EXPECT_TRUE(printsGlyph(sheets, margin, margin, width, 'A')) << c.name;
    EXPECT_TRUE(printsGlyph(sheets, margin + width, margin, width, 'B')) << c.name;
    EXPECT_TRUE(printsGlyph(sheets, margin + 2 * width, margin + 2 * c.lineStep, width, 'C')) << c.name;
  }
}

// Sequences the paper does not show leave no trace, their parameters included.
TEST(PaperPrinterText, EscapeSequencesPrintNothing) {
  using namespace std::string_literals;
  const std::string sequences[] = {
      "\x1bK\x03\x00xyz"s, "\x1b*\x27\x01\x00" "abc"s, "\x1b^\x00\x02\x00wxyz"s, "\x1b!\x01",
      "\x1b\x44\x08\x10\x00"s, "\x1b\x43\x00\x0b"s, "\x1b\x43\x42", "\x1b~", "\x1b%Q", "\x1b%C060",
      "\x1b%9\x08", "\x1b" "b\x01\x05\x00"s, "\x1b@", "\x07\x0e\x14"};
  const std::vector<Sheet> plain = renderJob("AB", '\r');
  for (const std::string& sequence : sequences) {
    const std::vector<Sheet> sheets = renderJob(sequence + "AB", '\r');
    ASSERT_EQ(sheets.size(), 1u) << ::testing::PrintToString(sequence);
    EXPECT_TRUE(sheets[0].pixels == plain[0].pixels) << ::testing::PrintToString(sequence);
    EXPECT_TRUE(renderJob(sequence, '\r').empty()) << ::testing::PrintToString(sequence);
  }
  EXPECT_TRUE(renderJob("\x1b", '\r').empty()) << "an escape cut off at the end of the job";
}

// The line byte returns the head and feeds a line; a carriage return that is not the line byte
// only returns it, so the next character prints over the last line.
TEST(PaperPrinterText, TheLineByteEndsALine) {
  struct Case {
    std::string bytes;
    int lineByte;
  };
  const std::vector<Sheet> twoLines = renderJob("A\rB", '\r');
  ASSERT_TRUE(printsGlyph(twoLines, margin, margin + 1.0 / 6, 0.1, 'B'));
  const Case sameLines[] = {{"A\nB", '\n'}, {"A\r\nB", '\r'}, {"A\nB", '\r'}, {"AzB", 'z'}, {"A\vB", '\r'}};
  for (const Case& c : sameLines) {
    const std::vector<Sheet> sheets = renderJob(c.bytes, c.lineByte);
    ASSERT_EQ(sheets.size(), 1u) << c.lineByte;
    EXPECT_TRUE(sheets[0].pixels == twoLines[0].pixels) << ::testing::PrintToString(c.bytes) << c.lineByte;
  }
  const std::vector<Sheet> over = renderJob("A\rB", '\n');
  for (int row = 0; row < 8; ++row)
    EXPECT_EQ(glyphRowAt(over, margin, margin, 0.1, row), fontGlyph('A')[row] | fontGlyph('B')[row]) << row;
}

// A form feed goes to the top of the next sheet. Blank sheets come out between sheets with ink:
// those a form feed makes at the top of a form, and those the lines pass over; not the trailing
// ones, nor one that the lines only ran onto from the sheet before (66 lines of 1/6 inch end
// 0.25 inch past the perforation) before a form feed ejects it. Byte 127 prints as a solid block.
TEST(PaperPrinterSheets, FormFeedsStartSheetsAndOnlyBlankSheetsBetweenPrintedOnesComeOut) {
  struct Case {
    std::string bytes;
    std::vector<bool> blankSheets;
  };
  const std::string runOntoNextSheet = "\x7f" + std::string(66, '\r');
  const std::string passOneSheet = "\x7f" + std::string(132, '\r');
  const Case cases[] = {
      {"\x7f\f\x7f", {false, false}},
      {"\f\f\x7f\f\r", {true, true, false}},
      {"\x7f\f\f\x7f", {false, true, false}},
      {"\x7f\f", {false}},
      {"\x7f\f\f\f", {false}},
      {"\f", {}},
      {"", {}},
      {"\x1bP\r\r   \r", {}},
      {runOntoNextSheet + "\f\x7f", {false, false}},
      {runOntoNextSheet + "\f", {false}},
      {passOneSheet + "\f\x7f", {false, true, false}},
  };
  for (const Case& c : cases) {
    const std::vector<Sheet> sheets = renderJob(c.bytes, '\r');
    ASSERT_EQ(sheets.size(), c.blankSheets.size()) << ::testing::PrintToString(c.bytes);
    for (size_t k = 0; k < sheets.size(); ++k) {
      EXPECT_EQ(blank(sheets[k]), c.blankSheets[k]) << ::testing::PrintToString(c.bytes) << k;
      if (c.blankSheets[k]) continue;
      const double top = k * sheetHeightInches + margin;
      EXPECT_TRUE(inked(sheets, margin + 0.05, top + 0.05)) << k;
      EXPECT_TRUE(inked(sheets, margin + 0.095, top + 0.105)) << "the block fills its cell";
      EXPECT_FALSE(inked(sheets, margin + 0.105, top + 0.05)) << k;
      EXPECT_FALSE(inked(sheets, margin + 0.05, top + 0.115)) << k;
    }
  }
}

// Past the sheets asked for, the job's sheets are only counted, by the same rules.
TEST(PaperPrinterSheets, AJobRendersAtMostTheSheetsAskedFor) {
  struct Case {
    std::string bytes;
    size_t most, rendered, leftOut;
  };
  const Case cases[] = {
      {std::string(9, '\f') + "x", 4, 4, 6},
      {"x" + std::string(9, '\f'), 4, 1, 0},
      {"x\fx\fx", 3, 3, 0},
      {"x\fx\fx", 2, 2, 1},
      {"x\fx" + std::string(66, '\r') + "\fx", 2, 2, 1},
  };
  for (const Case& c : cases) {
    size_t rendered = 0;
    const size_t leftOut = renderJobSheets(c.bytes, '\r', [&](Sheet&& sheet) {
      ++rendered;
      EXPECT_EQ(sheet.pixels.size(), size_t(1224) * 1584);
    }, c.most);
    EXPECT_EQ(rendered, c.rendered) << ::testing::PrintToString(c.bytes) << " " << c.most;
    EXPECT_EQ(leftOut, c.leftOut) << ::testing::PrintToString(c.bytes) << " " << c.most;
  }
}

// Lines at 1/6 inch without form feeds run on over the perforation: the 65th line's block is
// printed half on each sheet. A form feed just past the perforation stops at the new sheet's top.
TEST(PaperPrinterSheets, PrintingRunsOnFromSheetToSheet) {
  std::string lines;
  for (int line = 0; line < 100; ++line) lines += "\x7f\r";
  const std::vector<Sheet> sheets = renderJob(lines, '\r');
  ASSERT_EQ(sheets.size(), 2u);
  const double line64 = margin + 64.0 / 6;
  ASSERT_LT(line64, sheetHeightInches);
  ASSERT_GT(line64 + 1.0 / 9, sheetHeightInches);
  EXPECT_TRUE(inked(sheets, margin + 0.05, sheetHeightInches - 0.005));
  EXPECT_TRUE(inked(sheets, margin + 0.05, sheetHeightInches + 0.005));
  EXPECT_TRUE(inked(sheets, margin + 0.05, margin + 99.0 / 6 + 0.05));
  EXPECT_FALSE(inked(sheets, margin + 0.05, margin + 100.0 / 6 + 0.05));

  const std::vector<Sheet> fed = renderJob(std::string(65, '\r') + "\f\x7f", '\r');
  ASSERT_EQ(fed.size(), 2u);
  EXPECT_TRUE(blank(fed[0]));
  EXPECT_TRUE(inked(fed, margin + 0.05, sheetHeightInches + margin + 0.05));
}

// A line wider than letter paper's 8 inches takes wide paper; past the wide printer's 13.6
// inches the characters go on at the start of the next line.
TEST(PaperPrinterSheets, WideLinesTakeWidePaperAndLongerOnesGoOnTheNextLine) {
  struct Case {
    int characters;
    int width;
  };
  const Case cases[] = {{80, 1224}, {81, 2142}, {136, 2142}};
  for (const Case& c : cases) {
    const std::vector<Sheet> sheets = renderJob(std::string(c.characters, 'H'), '\r');
    ASSERT_EQ(sheets.size(), 1u) << c.characters;
    EXPECT_EQ(sheets[0].width, c.width) << c.characters;
    EXPECT_TRUE(printsGlyph(sheets, margin + (c.characters - 1) * 0.1, margin, 0.1, 'H')) << c.characters;
    EXPECT_FALSE(inked(sheets, margin + 0.05, margin + 1.0 / 6 + 0.05)) << c.characters;
  }
  const std::vector<Sheet> wrapped = renderJob(std::string(136, 'H') + "IJ", '\r');
  EXPECT_TRUE(printsGlyph(wrapped, margin, margin + 1.0 / 6, 0.1, 'I'));
  EXPECT_TRUE(printsGlyph(wrapped, margin + 0.1, margin + 1.0 / 6, 0.1, 'J'));
}

// ETX starts dot graphics: a data byte is a column of dots, bit 0 on the top pin, 60 columns an
// inch unless ESC % C says otherwise; ETX LF ends a pass, ETX STX goes back to characters. Other
// bytes print nothing meanwhile.
TEST(PaperPrinterDots, DataBytesPrintColumnsOfDots) {
  const std::string job = std::string("\x1b%9\x08\x03") + "\x81\x82\x84\x88" + "AB\r\f" + "\x03\n" +
                          "\xff" + "\x03\x02" + "C" + "\x1b%C120\x03\x8f\x8f";
  const std::vector<Sheet> sheets = renderJob(job, '\r');
  ASSERT_EQ(sheets.size(), 1u);
  const auto dot = [&](int column, int pin, double perInch = 60) {
    return inked(sheets, margin + (column + 0.5) / perInch, margin + (pin + 0.5) / 72);
  };
  for (int column = 0; column < 4; ++column)
    for (int pin = 0; pin < 4; ++pin) EXPECT_EQ(dot(column, pin), pin == column) << column << " " << pin;
  for (int pin = 4; pin < 12; ++pin) EXPECT_EQ(dot(0, pin), pin < 11) << "the second pass: " << pin;
  EXPECT_TRUE(printsGlyph(sheets, margin + 1.0 / 60, margin + 8.0 / 144, 0.1, 'C'));
  const double afterC = 1.0 / 60 + 0.1;
  for (int k = 0; k < 2; ++k)
    EXPECT_TRUE(inked(sheets, margin + afterC + (k + 0.5) / 120, margin + 8.0 / 144 + 3.5 / 72)) << k;
  EXPECT_FALSE(inked(sheets, margin + afterC + 2.5 / 120, margin + 8.0 / 144 + 3.5 / 72));
}

class PaperPrinterJobs : public ::testing::Test {
 protected:
  fs::path home;
  Machine m;
  int lineByte = '\r';

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "merigraf-paper-XXXXXX").string();
    home = mkdtemp(pattern.data());
    m.printer.spoolFolder = home / "printer";
    attachPaperPrinter(m, [this] { return lineByte; });
  }
  void TearDown() override { fs::remove_all(home); }

  void printJob(std::string_view bytes) {
    openPrinterJob(m);
    sendToPrinter(m, bytes);
    closePrinterJob(m);
  }
};

// Each sheet of a finished job is a picture beside it, named on standard output.
TEST_F(PaperPrinterJobs, AFinishedJobLeavesPicturesOfItsSheets) {
  lineByte = 'z';
  ::testing::internal::CaptureStdout();
  printJob("AzB\f\x7f");
  const std::string said = ::testing::internal::GetCapturedStdout();
  const fs::path first = home / "printer" / "job-0001-1.png", second = home / "printer" / "job-0001-2.png";
  EXPECT_EQ(said, "Saved " + first.string() + "\nSaved " + second.string() + "\n");
  const std::vector<Sheet> sheets = renderJob("AzB\f\x7f", 'z');
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_TRUE(readSheet(first).pixels == sheets[0].pixels);
  EXPECT_TRUE(readSheet(second).pixels == sheets[1].pixels);
  EXPECT_FALSE(readSheet(first).pixels == renderJob("AzB", '\r')[0].pixels) << "the table's line byte counts";
  // black and white, one bit a pixel, at 144 pixels an inch: 5669 a metre
  const std::string png = fileBytes(first);
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(png.substr(24, 2), std::string("\x01\x00", 2)) << "bit depth 1, grey";
  const size_t phys = png.find("pHYs");
  ASSERT_NE(phys, std::string::npos);
  EXPECT_EQ(png.substr(phys + 4, 9), std::string("\0\0\x16\x25\0\0\x16\x25\x01", 9));
}

// A job of a thousand form feeds between two characters renders its first 500 sheets and says
// how many it left out; the job's file stays whole.
TEST_F(PaperPrinterJobs, AJobRendersAtMost500SheetsAndSaysHowManyItLeftOut) {
  const std::string bytes = "x" + std::string(1000, '\f') + "x";
  ::testing::internal::CaptureStdout();
  printJob(bytes);
  const std::string said = ::testing::internal::GetCapturedStdout();
  const fs::path folder = home / "printer";
  EXPECT_TRUE(fs::exists(folder / "job-0001-500.png"));
  EXPECT_FALSE(fs::exists(folder / "job-0001-501.png"));
  EXPECT_EQ(fileBytes(folder / "job-0001.prn"), bytes);
  const std::string last = "Saved " + (folder / "job-0001-500.png").string() + "\n";
  EXPECT_TRUE(said.ends_with(last + "Left out 501 sheets of " + (folder / "job-0001.prn").string() +
                             " after the first 500 (merigraf convert --max-sheets N renders more)\n"))
      << said.substr(said.size() - std::min<size_t>(said.size(), 300));
}

// The print-screen key's page is a job like any other; appended jobs and jobs of no ink make no
// pictures.
TEST_F(PaperPrinterJobs, PrintScreenPagesArePrintedAndAppendedJobsAreNot) {
  setScreenMode(m, 2);
  setPixel(m, 639, 0, 1);
  ::testing::internal::CaptureStdout();
  printScreen(m);
  printJob("\x1bP\r");
  m.printer.appendFile = home / "all.prn";
  printJob("appended");
  printScreen(m);
  const std::string said = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(said, "Saved " + (home / "printer" / "job-0001-1.png").string() + "\n");
  EXPECT_TRUE(fs::exists(home / "printer" / "job-0002.prn"));
  EXPECT_FALSE(fs::exists(home / "printer" / "job-0002-1.png"));
  EXPECT_FALSE(fs::exists(home / "all-1.png"));
  const std::vector<Sheet> sheet{readSheet(home / "printer" / "job-0001-1.png")};
  EXPECT_TRUE(inked(sheet, margin + 0.5 / 60, margin + 8.0 / 144 + 0.5 / 72)) << "pixel 639 of row 0";
}

// The text screen's page: its rows at the printer's own 10 characters an inch and six lines an
// inch, each row's carriage return and line feed one line end.
TEST_F(PaperPrinterJobs, TheTextScreensPagePrintsItsCharacters) {
  setScreenMode(m, 0);
  locateText(m, 2, 3);
  printText(m, "help");
  locateText(m, 24, 79);
  printText(m, "Z");
  ::testing::internal::CaptureStdout();
  printScreen(m);
  ::testing::internal::GetCapturedStdout();
  const std::vector<Sheet> sheets{readSheet(home / "printer" / "job-0001-1.png")};
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(printsGlyph(sheets, margin + (2 + k) * 0.1, margin + 1.0 / 6, 0.1, "help"[k])) << k;
  EXPECT_TRUE(printsGlyph(sheets, margin + 78 * 0.1, margin + 23.0 / 6, 0.1, 'Z'));
  EXPECT_FALSE(fs::exists(home / "printer" / "job-0001-2.png"));
}

}  // namespace
