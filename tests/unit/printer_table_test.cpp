// Printer tables: the file a printer number names, the one-line layout written byte for byte, and
// the reader's rules for quotes, blanks, commas, line ends, zero bytes, long items and the
// end-of-file byte.
#include "printing/printer_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/disk.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class PrinterTable : public ::testing::Test {
 protected:
  PrinterTable() {
    std::string pattern = (fs::temp_directory_path() / "merigraf-table-XXXXXX").string();
    home = mkdtemp(pattern.data());
    mapStandardDrives(p->machine.disk, home);
  }
  ~PrinterTable() override {
    std::error_code ignored;
    fs::remove_all(home, ignored);
  }

  std::unique_ptr<Program> p = std::make_unique<Program>();
  fs::path home;
};

const PrinterSetup desk{"DESK", "13", "80", {"\x1b\x0f\x1b" "A\n", "\x1b:\x1b" "A\x0c", "\0\0"s}};

TEST(TableDigit, IsTheLastCharacterOfTheNumbersDecimalText) {
  const struct {
    int16_t number;
    char digit;
  } cases[] = {{1, '1'}, {9, '9'}, {10, '0'}, {12, '2'}, {-3, '3'}, {0, '0'}, {32767, '7'}, {-32768, '8'}};
  for (const auto& c : cases) EXPECT_EQ(tableDigit(c.number), c.digit) << c.number;
}

TEST_F(PrinterTable, WritesTheFieldsBackToBackAndReadsThemBackWithoutTheirZeroBytes) {
  writePrinterTable(*p, 2, desk);
  EXPECT_EQ(fileBytes(home / "PRNTR2.tbl"),
            "\"DESK\"\"13\"\"80\"\"\x1b\x0f\x1b" "A\n\"\"\x1b:\x1b" "A\x0c\"\"\0\0\"\r\n\x1a"s);

  const PrinterSetup read = readPrinterTable(*p, 12);
  EXPECT_EQ(read.printerName, "DESK");
  EXPECT_EQ(read.lineFeedText, "13");
  EXPECT_EQ(read.widthText, "80");
  EXPECT_EQ(read.pitchCodes[0], desk.pitchCodes[0]);
  EXPECT_EQ(read.pitchCodes[1], desk.pitchCodes[1]);
  EXPECT_EQ(read.pitchCodes[2], "");
  EXPECT_EQ(p->state.printerSetup.printerName, "DESK");
  EXPECT_EQ(p->state.printerSetup.pitchCodes[1], desk.pitchCodes[1]);
  EXPECT_EQ(p->machine.disk.channel.kind, ChannelKind::Closed);
}

TEST_F(PrinterTable, ReplacesATableOfAnyLetterCaseInPlace) {
  putFile(home / "prntr7.tbl", "old");
  writePrinterTable(*p, -7, desk);
  EXPECT_FALSE(fs::exists(home / "PRNTR7.tbl") && fs::exists(home / "prntr7.tbl"));
  EXPECT_EQ(readPrinterTable(*p, 7).printerName, "DESK");
  EXPECT_EQ(readPrinterName(*p, 17), "DESK");
}

TEST_F(PrinterTable, ReadsItemsByTheFileRulesOfQuotesBlanksCommasAndLineEnds) {
  const struct {
    std::string bytes;
    PrinterSetup expected;
  } cases[] = {
      // blanks before a quote and after it, a comma or a line end after an item
      {"  \"A\"  ,\"13\"\r\n  \"80\" \"\x1b\r\n\" , \"\"\"x\"\r\n"s,
       {"A", "13", "80", {"\x1b\r\n", "", "x"}}},
      // zero bytes inside the quotes are dropped
      {"\"N\0a\0\"\"13\"\"132\"\"\0\"\"\0\0\"\"\x1b\0" "P\""s, {"Na", "13", "132", {"", "", "\x1bP"}}},
      // a byte after a closing quote that is no blank, comma or line end starts the next item
      {"\"A\"7,\"13\"\"80\"\"1\"\"2\""s, {"A", "7", "13", {"80", "1", "2"}}},
      // what follows the end-of-file byte is not read
      {"\"A\"\"13\"\"80\"\"1\"\"2\"\"3\"\x1a\"more\""s, {"A", "13", "80", {"1", "2", "3"}}},
  };
  for (const auto& c : cases) {
    putFile(home / "prntr4.tbl", c.bytes);
    const PrinterSetup read = readPrinterTable(*p, 4);
    EXPECT_EQ(read.printerName, c.expected.printerName) << c.bytes;
    EXPECT_EQ(read.lineFeedText, c.expected.lineFeedText) << c.bytes;
    EXPECT_EQ(read.widthText, c.expected.widthText) << c.bytes;
    EXPECT_EQ(read.pitchCodes, c.expected.pitchCodes) << c.bytes;
  }
}

TEST_F(PrinterTable, AnItemStopsAfter255Bytes) {
  putFile(home / "prntr5.tbl", "\"" + std::string(300, 'n') + "\"\"13\"\"80\"\"1\"\"2\"\"3\"\r\n");
  EXPECT_EQ(readPrinterName(*p, 5), std::string(255, 'n'));
}

TEST_F(PrinterTable, AMissingTableIsFileNotFoundAndAShortOneInputPastEnd) {
  EXPECT_EQ(errorOf([&] { readPrinterTable(*p, 3); }), int16_t(ErrorNumber::fileNotFound));
  EXPECT_EQ(errorOf([&] { readPrinterName(*p, 3); }), int16_t(ErrorNumber::fileNotFound));
  const std::string shortTables[] = {"\"A\"\"13\"\"80\"\"1\"\"2\"\r\n\x1a"s,
                                     "\"A\"\"13\"\"80\"\"1\x1a\"\"2\"\"3\"\r\n"s, ""s};
  for (const std::string& bytes : shortTables) {
    putFile(home / "prntr3.tbl", bytes);
    discardOpenFile(p->machine);
    EXPECT_EQ(errorOf([&] { readPrinterTable(*p, 3); }), int16_t(ErrorNumber::inputPastEnd)) << bytes;
  }
  EXPECT_EQ(p->state.printerSetup.printerName, "");
}


// A line feed that names no byte would fail at the first print, or end the program at a print
// screen: the table is refused as it is read, and the printer in use stays.
TEST_F(PrinterTable, ATableWhoseLineFeedNamesNoByteIsBadFileMode) {
  p->state.printerSetup.printerName = "IN USE";
  for (const char* lineFeed : {"1e39", "300", "-1", "", " ", "x13", "13x"}) {
    putFile(home / "prntr3.tbl", "\"A\"\""s + lineFeed + "\"\"80\"\"1\"\"2\"\"3\"\r\n\x1a");
    EXPECT_EQ(errorOf([&] { readPrinterTable(*p, 3); }), int16_t(ErrorNumber::badFileMode)) << lineFeed;
    EXPECT_EQ(p->machine.disk.channel.kind, ChannelKind::Closed) << lineFeed;
  }
  EXPECT_EQ(p->state.printerSetup.printerName, "IN USE");
}

// The paper printer ends its lines at the byte the drawing print sends; a field that names no byte
// leaves the printer's carriage return.
TEST(PrinterLineByte, IsTheTablesLineFeedFieldRoundedOrACarriageReturn) {
  const struct {
    const char* field;
    int byte;
  } cases[] = {{"13", 13}, {"10", 10}, {" 12.6", 13}, {"0", 0}, {"", 13}, {"256", 13}, {"-1", 13}, {"1e39", 13}};
  for (const auto& c : cases) {
    PrinterSetup setup;
    setup.lineFeedText = c.field;
    EXPECT_EQ(printerLineByte(setup), c.byte) << c.field;
  }
}

}  // namespace
