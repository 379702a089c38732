// The emulated printer on the file channel: every job lands byte for byte in a spool file of its
// own (or at the end of one chosen file), a print statement ends with a carriage return alone, and
// a printer that is off, jammed or out of paper refuses every byte.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "platform/disk.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() {
    std::string pattern = (fs::temp_directory_path() / "merigraf-printer-XXXXXX").string();
    home = mkdtemp(pattern.data());
    fs::create_directories(home / "b");
    mapStandardDrives(m.disk, home);
    m.printer.spoolFolder = home / "printer";
  }
  ~PrinterTest() override {
    std::error_code ignored;
    fs::remove_all(home, ignored);
  }

  void printJob(std::string_view device, std::string_view text) {
    openFile(m, device, FileMode::Output);
    printToChannel(m, text);
    endPrintStatement(m);
    closeAll(m);
  }

  Machine m;
  fs::path home;
};

using PrinterJobs = PrinterTest;
using PrinterFaults = PrinterTest;

TEST_F(PrinterJobs, EachJobBecomesASpoolFileOfItsOwnByteForByte) {
  const std::string graphics = "\x1BK\x03\x00\x00\x1A\xFF\n"s;
  printJob("LPT1:", graphics);
  openFile(m, "lpt1:", FileMode::Output);
  writeItems(m, {2.5f, "ft"s});
  printToChannel(m, "x");
  printZoneToChannel(m);
  printToChannel(m, "y");
  closeAll(m);

  EXPECT_EQ(fileBytes(home / "printer" / "job-0001.prn"), graphics + "\r");
  EXPECT_EQ(fileBytes(home / "printer" / "job-0002.prn"),
            "2.5,\"ft\"\rx" + std::string(13, ' ') + "y");
  EXPECT_EQ(m.printer.bytesSent, graphics.size() + 1 + 9 + 15);
  EXPECT_EQ(std::distance(fs::directory_iterator(home / "printer"), fs::directory_iterator()), 2);
}

TEST_F(PrinterJobs, NumbersNewJobsAfterTheHighestInTheSpool) {
  fs::create_directories(home / "printer");
  putFile(home / "printer" / "job-0007.prn", "earlier");
  printJob("LPT1:", "next");
  EXPECT_EQ(fileBytes(home / "printer" / "job-0007.prn"), "earlier");
  EXPECT_EQ(fileBytes(home / "printer" / "job-0008.prn"), "next\r");
}

TEST_F(PrinterJobs, AnAppendFileCollectsEveryJob) {
  m.printer.appendFile = home / "all.prn";
  putFile(m.printer.appendFile, "old;");
  printJob("LPT1:", "one");
  printJob("LPT1:", "two");
  EXPECT_EQ(fileBytes(m.printer.appendFile), "old;one\rtwo\r");
  EXPECT_FALSE(fs::exists(home / "printer"));
}

TEST_F(PrinterJobs, ThePrinterTakesOutputOnlyOnAFreeChannel) {
  EXPECT_EQ(errorOf([&] { openFile(m, "LPT1:", FileMode::Input); }), 54);
  EXPECT_EQ(errorOf([&] { openFile(m, "LPT2:", FileMode::Output); }), 52);
  openFile(m, "b:file", FileMode::Output);
  EXPECT_EQ(errorOf([&] { openFile(m, "LPT1:", FileMode::Output); }), 55);
  closeAll(m);
  openFile(m, "LPT1:", FileMode::Output);
  EXPECT_EQ(errorOf([&] { readItem(m); }), 54);
  closeAll(m);
  EXPECT_EQ(m.printer.bytesSent, 0u);
}

TEST_F(PrinterJobs, ASpoolThatCannotBeWrittenMakesThePrinterUnavailable) {
  putFile(home / "printer", "not a folder");
  openFile(m, "LPT1:", FileMode::Output);
  EXPECT_EQ(errorOf([&] { printToChannel(m, "x"); }), 68);
  closeAll(m);
  EXPECT_EQ(m.disk.channel.kind, ChannelKind::Closed);
}

TEST_F(PrinterFaults, APrinterFaultRefusesEveryByte) {
  struct Case {
    PrinterFault fault;
    int16_t error;
  };
  const Case cases[] = {{PrinterFault::Timeout, 24}, {PrinterFault::Fault, 25}, {PrinterFault::Paper, 27}};
  for (const Case& c : cases) {
    m.printer.fault = c.fault;
    openFile(m, "LPT1:", FileMode::Output);
    EXPECT_EQ(errorOf([&] { printToChannel(m, "x"); }), c.error);
    EXPECT_EQ(errorOf([&] { endPrintStatement(m); }), c.error);
    EXPECT_EQ(errorOf([&] { writeItems(m, {1.0f}); }), c.error);
    EXPECT_EQ(errorOf([&] { closeAll(m); }), noError);
  }
  EXPECT_EQ(m.printer.bytesSent, 0u);
  EXPECT_FALSE(std::filesystem::exists(home / "printer" / "job-0001.prn"))
      << "a job that sent nothing leaves no file";
  m.printer.fault = PrinterFault::None;
  printJob("LPT1:", "ok");
  EXPECT_EQ(m.printer.bytesSent, 3u);
}

}  // namespace
