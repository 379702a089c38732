// The emulated printer on the file channel: every job lands byte for byte in a spool file of its
// own (or at the end of one chosen file), a print statement ends with a carriage return alone, and
// a printer that is off, jammed or out of paper refuses every byte.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Each test gets a new object, and so a machine with a closed channel, an empty folder and job
// numbers that start at 1.
class PrinterTest : public ::testing::Test {
 protected:
  PrinterTest() {
    std::string pattern = (fs::temp_directory_path() / "merigraf-printer-XXXXXX").string();
    home = mkdtemp(pattern.data());
    fs::create_directories(home / "b");
    mapStandardDrives(m.disk, home);
    // The spool folder is only named here, not created: the tests check that a job makes it, that
    // an append file leaves it absent, and what happens when a plain file has its name.
    m.printer.spoolFolder = home / "printer";
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~PrinterTest() override {
    std::error_code ignored;
    fs::remove_all(home, ignored);
  }

  // One complete job. endPrintStatement adds the carriage return, so "next" arrives as "next\r",
  // and closing ends the job, so that the next call starts another.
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
  // The s suffix keeps the zero bytes. The 0x1A and the bare line feed must also pass through
  // unchanged.
  const std::string graphics = "\x1BK\x03\x00\x00\x1A\xFF\n"s;
  printJob("LPT1:", graphics);
  openFile(m, "lpt1:", FileMode::Output);
  writeItems(m, {2.5f, "ft"s});
  printToChannel(m, "x");
  // The zone step fills up to the next multiple of 14 columns, counted from the last carriage
  // return: x is in column 1, so 13 blanks follow and y lands in column 15.
  printZoneToChannel(m);
  printToChannel(m, "y");
  closeAll(m);

  EXPECT_EQ(fileBytes(home / "printer" / "job-0001.prn"), graphics + "\r");
  EXPECT_EQ(fileBytes(home / "printer" / "job-0002.prn"),
            "2.5,\"ft\"\rx" + std::string(13, ' ') + "y");
  // The count runs on over both jobs: 8 graphics bytes and a carriage return, 9 for the written
  // items with theirs, and 15 for x, the blanks and y, 33 in all.
  EXPECT_EQ(m.printer.bytesSent, graphics.size() + 1 + 9 + 15);
  EXPECT_EQ(std::distance(fs::directory_iterator(home / "printer"), fs::directory_iterator()), 2);
}

// A new job is numbered after every job of the spool, a job's pictures and PDF counting for it,
// widening past 9999; names of other kinds do not count.
TEST_F(PrinterJobs, NumbersNewJobsAfterTheHighestInTheSpool) {
  struct Case {
    std::vector<std::string> spool;
    std::string first, second;
  };
  const Case cases[] = {
      {{}, "job-0001.prn", "job-0002.prn"},
      {{"job-0007.prn"}, "job-0008.prn", "job-0009.prn"},
      {{"job-9999.prn"}, "job-10000.prn", "job-10001.prn"},
      {{"job-0003-2.png", "job-0002.prn"}, "job-0004.prn", "job-0005.prn"},
      {{"job-0012.pdf"}, "job-0013.prn", "job-0014.prn"},
      {{"job-123456.prn", "job-9999.prn"}, "job-123457.prn", "job-123458.prn"},
      {{"job-.prn", "job-12a.prn", "job-77", "jobs-0005.prn", "notes.txt"}, "job-0001.prn", "job-0002.prn"},
  };
  for (const Case& c : cases) {
    fs::remove_all(home / "printer");
    fs::create_directories(home / "printer");
    m.printer.lastJobNumber = 0;
    for (const std::string& name : c.spool) putFile(home / "printer" / name, "earlier");
    printJob("LPT1:", "next");
    printJob("LPT1:", "then");
    EXPECT_EQ(fileBytes(home / "printer" / c.first), "next\r") << c.first;
    EXPECT_EQ(fileBytes(home / "printer" / c.second), "then\r") << c.second;
    for (const std::string& name : c.spool) EXPECT_EQ(fileBytes(home / "printer" / name), "earlier") << name;
  }
}

// A number once given is not given again, even when its files are gone.
TEST_F(PrinterJobs, NeverGivesANumberTwice) {
  printJob("LPT1:", "one");
  printScreen(m);
  fs::remove(home / "printer" / "job-0001.prn");
  fs::remove(home / "printer" / "job-0002.prn");
  printJob("LPT1:", "three");
  EXPECT_EQ(fileBytes(home / "printer" / "job-0003.prn"), "three\r");
  EXPECT_EQ(std::distance(fs::directory_iterator(home / "printer"), fs::directory_iterator()), 1);
}

TEST_F(PrinterJobs, AnAppendFileCollectsEveryJob) {
  m.printer.appendFile = home / "all.prn";
  putFile(m.printer.appendFile, "old;");
  printJob("LPT1:", "one");
  printJob("LPT1:", "two");
  EXPECT_EQ(fileBytes(m.printer.appendFile), "old;one\rtwo\r");
  EXPECT_FALSE(fs::exists(home / "printer"));
}

// A refused open must leave the channel as it was: after the first two errors b:file opens without
// a close in between. Opening and closing the printer without printing sends no byte.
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

// A plain file stands where the folder should be. The open still succeeds and the error comes with
// the first byte; closing afterwards must raise nothing and free the channel.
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
  // Opening succeeds under each fault, and the error comes from every call that sends bytes. The
  // close must work in spite of the fault, because the next case needs a free channel.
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
  // Clearing the fault is enough for printing to work again; "ok" and its carriage return are the
  // first 3 bytes counted.
  m.printer.fault = PrinterFault::None;
  printJob("LPT1:", "ok");
  EXPECT_EQ(m.printer.bytesSent, 3u);
}

using PrintScreen = PrinterTest;

// The dot picture of a screen whose top-left pixel alone is set: the last pass, the left half of
// byte column 0, begins with that pixel twice; every other dot is blank.
TEST_F(PrintScreen, AGraphicsScreenPrintsAsADotPictureOfItsOwn) {
  setScreenMode(m, 2);
  setPixel(m, 0, 0, 1);
  printScreen(m);
  const std::string job = fileBytes(home / "printer" / "job-0001.prn");
  const std::string header = "\x1b%C060\x1b%9\x08\x03\x03\n";
  // Each of the 160 passes is 400 dot bytes and a 2-byte end, and 3 bytes close the picture.
  // ASSERT stops the test here because the offsets below rely on this size.
  ASSERT_EQ(job.size(), header.size() + 160 * 402 + 3);
  EXPECT_EQ(job.substr(0, header.size()), header);
  std::string passes;
  // The 640 pixels across are 80 byte columns of two halves each, which makes 160 passes; the 200
  // rows, each sent twice, make 400 dots. A blank dot is 0x80, not zero.
  for (int pass = 0; pass < 160; ++pass) passes += std::string(400, '\x80') + "\x03\n";
  // Passes run from the right edge to the left, so the top-left pixel opens pass 159, at offset
  // 159 * 402. Its dot adds 0x08 to the blank 0x80.
  passes[159 * 402] = passes[159 * 402 + 1] = '\x88';
  EXPECT_EQ(job.substr(header.size(), passes.size()), passes);
  EXPECT_EQ(job.substr(job.size() - 3), "\x03\x02\f");
  EXPECT_EQ(m.printer.bytesSent, job.size());
}

TEST_F(PrintScreen, TheTextScreenPrintsItsRowsAndFeedsThePage) {
  setScreenMode(m, 0);
  locateText(m, 2, 3);
  printText(m, "help");
  printScreen(m);
  // Row 1 is empty, and the text in row 2 keeps the two blanks before column 3 but has none after
  // it. Rows 3 to 25 follow as bare line ends.
  std::string page = "\r\n  help\r\n";
  for (int row = 3; row <= 25; ++row) page += "\r\n";
  EXPECT_EQ(fileBytes(home / "printer" / "job-0001.prn"), page + "\f");
}

// The program's job goes on in its own file; a printer that does not answer gets nothing and
// raises nothing.
TEST_F(PrintScreen, IsAJobBesideTheProgramsAndGivesUpQuietly) {
  setScreenMode(m, 0);
  openFile(m, "LPT1:", FileMode::Output);
  printToChannel(m, "one");
  // The screen takes the next job number while the channel is still open, and "two" must then
  // continue the first file.
  printScreen(m);
  printToChannel(m, "two");
  closeAll(m);
  EXPECT_EQ(fileBytes(home / "printer" / "job-0001.prn"), "onetwo");
  // An empty text screen is 25 line ends of 2 bytes and a form feed, 51 bytes.
  EXPECT_EQ(fileBytes(home / "printer" / "job-0002.prn").size(), 25u * 2 + 1);
  m.printer.fault = PrinterFault::Timeout;
  EXPECT_EQ(errorOf([&] { printScreen(m); }), noError);
  EXPECT_FALSE(fs::exists(home / "printer" / "job-0003.prn"));
}

}  // namespace
