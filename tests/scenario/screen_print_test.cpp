// Whole-program sessions of the screen print ("p" on the F4 option line): the direct dot print of
// printer 1 byte for byte, the title that replaces the picture's bottom text row, and the path
// that waits while the user prints with the platform's print-screen key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../unit/test_support.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "program_run.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

const std::string header = "\x1b%C060\x1b%9\x08\x03\x03\n";
const std::string printEnd = "\x03\x02\x0c\r";

std::string job(const Scenario& scenario, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "job-%04d.prn", n);
  return scenario.read(fs::path("../home/printer") / name);
}

bool hasJob(const Scenario& scenario, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "job-%04d.prn", n);
  return fs::exists(scenario.home / "printer" / name);
}

// The bottom text row of the picture as rowBlock holds it, read back as text.
std::string titleRow(ProgramRun& run) {
  Machine probe;
  setScreenMode(probe, run.state().screenMode);
  putBlock(probe, 0, 192, run.state().rowBlock, PutMode::Pset);
  std::string row;
  for (int16_t column = 1; column <= textColumns(probe.display); ++column)
    row += static_cast<char>(cellCharacter(probe, 25, column));
  return row.erase(row.find_last_not_of(' ') + 1);
}

// The 2-colour screen with its top-left pixel alone set: every pass holds 200 rows of R data
// bytes; the left half of byte column 0, the last pass, begins with that pixel.
TEST(ScreenPrintDirect, SendsEveryByteColumnAsTwoPassesFromTheRightEdge) {
  struct Case {
    float length;
    int repeat;
  };
  const Case cases[] = {{2, 2}, {1, 1}, {0.4f, 0}, {2.5f, 3}};
  for (const Case& c : cases) {
    Scenario scenario;
    scenario.setDefault(1, "\"h\"");
    ProgramRun run(scenario);
    run.start("n");
    run.state().printerNumber = 1;
    run.state().screenPrintLength = c.length;
    fillBox(run.machine(), 0, 192, 639, 199, 0);
    captureBlock(run.machine(), 0, 192, 639, 199, run.state().rowBlock);
    setPixel(run.machine(), 0, 0, 1);
    run.more("{F4} p y y x");
    ASSERT_EQ(run.status, 0) << c.length << ": " << run.message;
    std::string passes;
    for (int pass = 0; pass < 160; ++pass) passes += std::string(200 * c.repeat, '\x80') + "\x03\n";
    const size_t lastPass = 159 * (200 * c.repeat + 2);
    for (int k = 0; k < c.repeat; ++k) passes[lastPass + k] = '\x88';
    const std::string bytes = job(scenario, 1);
    EXPECT_EQ(bytes.size(), 13 + 80 * 2 * (200 * c.repeat + 2) + 4) << c.length;
    EXPECT_TRUE(bytes == header + passes + printEnd) << c.length;
    EXPECT_TRUE(run.state().cursorImage.cursorShown) << c.length;
    EXPECT_EQ(run.machine().disk.channel.kind, ChannelKind::Closed) << c.length;
  }
}

// In the 4-colour screen the two bits of a pixel are two dots; the width byte goes in the header.
TEST(ScreenPrintDirect, SendsTheWidthAndTheBitsOfEveryHalfByte) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("n");
  run.state().printerNumber = 1;
  run.state().screenPrintWidth = 200;
  run.state().screenPrintLength = 1;
  fillBox(run.machine(), 0, 192, 319, 199, 0);
  captureBlock(run.machine(), 0, 192, 319, 199, run.state().rowBlock);
  setPixel(run.machine(), 319, 1, 1);  // byte column 79, right half, odd row: bits 01
  setPixel(run.machine(), 2, 4, 2);    // byte column 0, right half, even row: bits 10
  run.more("{F4} p y y x");
  ASSERT_EQ(run.status, 0) << run.message;
  const std::string bytes = job(scenario, 1);
  ASSERT_EQ(bytes.size(), 13u + 160 * 202 + 4);
  EXPECT_EQ(bytes.substr(0, 13), "\x1b%C060\x1b%9\xc8\x03\x03\n");
  EXPECT_EQ(bytes.substr(13, 3), "\x80\x81\x80") << "column 79: row 0, then row 1";
  const size_t column0Right = 13 + 158 * 202;
  EXPECT_EQ(bytes.substr(column0Right + 3, 3), "\x80\x88\x80") << "column 0: rows 3, 4, 5";
  EXPECT_EQ(bytes.substr(bytes.size() - 4), printEnd);
}

// "o" makes printer 1 the current printer for good; "n" leaves everything as it was.
TEST(ScreenPrintQuestions, OSelectsTheDirectPrintAndNChangesNothing) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("n");
  run.state().printerNumber = 3;
  run.more("{F4} p n");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.state().printerNumber, 3);
  EXPECT_TRUE(run.state().cursorImage.cursorShown);
  EXPECT_FALSE(hasJob(scenario, 1));
  EXPECT_TRUE(pollingForCommand(run.machine()));
  run.more("{F4} p o y x");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.state().printerNumber, 1);
  EXPECT_EQ(job(scenario, 1).size(), 64337u);
  run.more("{F4} Z {Enter} 1{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(job(scenario, 2).substr(0, 7), "\x1bP\x0f\x1b\x33\x0b\r") << "F4 prints on printer 1 too";
}

// The files menu offers the same print as the print menu.
TEST(ScreenPrintQuestions, TheFilesMenuStartsTheSamePrint) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("n");
  run.state().printerNumber = 1;
  run.more("{F10} p y y x");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(job(scenario, 1).size(), 64337u);
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
  EXPECT_TRUE(pollingForCommand(run.machine()));
}

// Another printer than 1: the program prepares the screen and waits; the print-screen key prints
// the screen meanwhile, and nothing but Enter ends the wait.
TEST(ScreenPrintKey, OnlyEnterEndsTheWaitForThePrintScreenKey) {
  for (const int16_t printer : {0, 2}) {
    Scenario scenario;
    ProgramRun run(scenario);
    run.start("n");
    run.state().printerNumber = printer;
    run.more("{F4} p y y {text hit.txt} {Space} a {Esc} x {PrtSc} {state waiting.json} {Enter}");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(bottomRow(scenario, "hit.txt"), "Hit <space> then <PrtSc>") << printer;
    const std::string waiting = scenario.state("waiting.json");
    EXPECT_NE(machineTraps(waiting).find("stop"), std::string::npos) << printer << ": still waiting";
    EXPECT_EQ(stateNumber(waiting, "cursorShown"), 0) << printer;
    EXPECT_EQ(job(scenario, 1).size(), 13u + 160 * 402 + 3) << printer << ": the platform's page";
    EXPECT_FALSE(hasJob(scenario, 2)) << printer;
    EXPECT_TRUE(pollingForCommand(run.machine())) << printer;
    EXPECT_TRUE(run.state().cursorImage.cursorShown) << printer;
    EXPECT_EQ(run.state().printerNumber, printer);
  }
}

// The program binary with its key script and its fault option: the script's {PrtSc} prints the
// screen, and printer 1 that does not answer is reported.
TEST(ScreenPrintKey, WorksFromTheProgramsKeyScriptAndFaultOption) {
  Scenario scenario;
  scenario.write("../home/mergf.dft", " 0 \r\n\x1a");
  ASSERT_EQ(scenario.run("n {F4} p y y {Space} {PrtSc} {state s.json} {Enter}").status, 0);
  EXPECT_EQ(stateNumber(scenario.state("s.json"), "printerBytes"), 13 + 160 * 402 + 3);
  EXPECT_EQ(job(scenario, 1).size(), 13u + 160 * 402 + 3);
  scenario.write("../home/mergf.dft", " 1 \r\n\x1a");
  ASSERT_EQ(scenario.run("n {F4} p y y x {text t.txt} x", "--fault printer=timeout").status, 0);
  EXPECT_EQ(bottomRow(scenario, "t.txt").substr(0, 22), "Printer not responding");
  EXPECT_FALSE(hasJob(scenario, 2));
}

// The title is centred on the bottom text row and stays there as the picture's own row.
TEST(ScreenPrintTitle, IsCentredAndBecomesThePicturesBottomRow) {
  struct Case {
    std::string title;
    int column;
  };
  const Case cases[] = {{"ABCD", 18}, {std::string(39, 'T'), 1}, {"", 1}};
  for (const Case& c : cases) {
    Scenario scenario;
    ProgramRun run(scenario);
    run.start("n");
    run.state().printerNumber = 2;
    run.more("{F4} p y n " + c.title + "{Enter} {Space} {text waiting.txt} {Enter}");
    ASSERT_EQ(run.status, 0) << c.title << ": " << run.message;
    const std::string row = c.title.empty() ? "" : std::string(c.column - 1, ' ') + c.title;
    EXPECT_EQ(bottomRow(scenario, "waiting.txt"), row) << c.title;
    EXPECT_EQ(titleRow(run), row) << c.title;
    EXPECT_EQ(run.state().titleText, "") << c.title;
    EXPECT_EQ(run.machine().beeps, 0) << c.title;
  }
}

// A title typed past the row is cut where typing stops, at its second-last column, and printed
// from column 1. "y" at "OK?" keeps the bottom row as it was.
TEST(ScreenPrintTitle, ATitlePastTheRowIsCutAndYKeepsTheRow) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("n");
  run.state().printerNumber = 1;
  run.more("{F4} p y n " + std::string(45, 'T') + "{Enter} {Space}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.machine().beeps, 0);
  EXPECT_EQ(titleRow(run), std::string(39, 'T'));
  EXPECT_EQ(job(scenario, 1).size(), 64337u);
  EXPECT_TRUE(pollingForCommand(run.machine()));
  EXPECT_TRUE(run.state().cursorImage.cursorShown);
  const std::string before = titleRow(run);
  run.more("{F4} p y y x");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(titleRow(run), before);
  EXPECT_EQ(job(scenario, 2), job(scenario, 1));
}

// Print-screen keys whose print fails inside, in the command loop and while an error message
// waits: each gives up quietly, and the program goes on with its drawing.
TEST(ScreenPrintKey, AFailureInsideItNeverReachesTheProgram) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("n {F6} t Kept{Enter} y");
  run.machine().frontEnd.printerJobClosed = [](Machine&, const fs::path&) { raiseError(ErrorNumber::overflow); };
  run.more("{PrtSc} {F3} r y 7{Enter} {text message.txt} {PrtSc} {PrtSc} {Space}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(bottomRow(scenario, "message.txt").substr(0, 14), "File not found");
  EXPECT_TRUE(pollingForCommand(run.machine()));
  EXPECT_NE(run.text().find("Kept"), std::string::npos);
  EXPECT_TRUE(hasJob(scenario, 3));
}

// A width byte outside 0..255 is refused before anything is sent; a printer that does not answer
// is reported and closed.
TEST(ScreenPrintFailures, ABadWidthOrAFaultyPrinterEndsTheDirectPrint) {
  struct Case {
    int16_t width;
    PrinterFault fault;
    const char* message;
  };
  const Case cases[] = {{256, PrinterFault::None, ""},
                        {-1, PrinterFault::None, ""},
                        {8, PrinterFault::Timeout, "Printer not responding"},
                        {8, PrinterFault::Paper, "Out of Paper"}};
  for (const Case& c : cases) {
    Scenario scenario;
    ProgramRun run(scenario);
    run.start("n");
    run.state().printerNumber = 1;
    run.state().screenPrintWidth = c.width;
    run.machine().printer.fault = c.fault;
    run.more("{F4} p y y x {text after.txt} x");
    ASSERT_EQ(run.status, 0) << c.message << ": " << run.message;
    EXPECT_EQ(run.machine().beeps, 1) << c.message;
    EXPECT_EQ(bottomRow(scenario, "after.txt").substr(0, std::string(c.message).size()), c.message);
    EXPECT_FALSE(hasJob(scenario, 1)) << c.message;
    EXPECT_EQ(run.machine().disk.channel.kind, ChannelKind::Closed) << c.message;
    EXPECT_TRUE(run.state().cursorImage.cursorShown) << c.message;
  }
}

}  // namespace
