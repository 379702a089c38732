// The fault matrix: every place that writes to a disk under every disk fault, and every print
// under every printer fault. Each case must end with the fault's message, the program back at its
// command loop after a key, every file on disk as it was before, no printer job, and the pages
// holding the drawing that the same keys accept on a sound machine. Closing the window, which
// has no message to show, must fail with the fault's error and leave the old workspace whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "program_run.h"
#include "scenario.h"
#include "platform/platform_error.h"
#include "session/session_state.h"
#include "session/workspace.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Every file of the home but the printer's spool, by its path in the home.
std::map<std::string, std::string> filesOf(const fs::path& home) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    const std::string relative = fs::relative(entry.path(), home).string();
    if (entry.is_regular_file() && !relative.starts_with("printer")) files[relative] = readBytes(entry.path());
  }
  return files;
}

bool anyPrinterJob(const fs::path& home) {
  std::error_code error;
  return fs::exists(home / "printer", error) && !fs::is_empty(home / "printer", error);
}

bool atCommandLoop(Machine& m) {
  for (const Trap& trap : m.keyboard.traps)
    if (trap.state != TrapState::On) return false;
  return true;
}

// "AB" drawn and kept, which writes the workspace, then the old files that a store could
// replace: a screen file with its settings, a figure, printer table 3 and the default printer.
void startWithOldFiles(const Scenario& scenario, ProgramRun& run) {
  run.start("n {F6} t AB{Enter} y");
  ASSERT_EQ(run.status, 0) << run.message;
  const std::string image = std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + std::string(16384, '\x33') + "\x1A";
  scenario.write("../home/b/plan.scn", image);
  scenario.write("../home/b/plan.dat", "2.5,\"ft\",5\r\n\x1A");
  scenario.write("../home/b/fig.fig", fixture("mark.fig"));
  scenario.write("../home/prntr3.tbl", "\"OLD\"\"13\"\"80\"\"\x1b\x0f\"\"\"\"\"\r\n\x1A");
  run.state().savesPerUpdate = 1;  // every kept change writes the workspace
}

// A typed answer: a blank is a key of its own in a key script.
std::string answer(const std::string& text) {
  std::string keys;
  for (char c : text) keys += c == ' ' ? "{Space}" : std::string(1, c);
  return keys + "{Enter} ";
}

struct Store {
  const char* what;
  char drive;
  std::string keys;
  // Where a drive that is not ready fails a read before the store, and the message comes there.
  std::string keysWhenUnreadable = "";
};

const Store stores[] = {
    {"screen store", 'B', "{F10} s plan{Enter} y"},
    {"figure save", 'B', "{F7} C {Right*2} {Down} {F7} fig{Enter}"},
    {"workspace update", 'B', "{F6} t CD{Enter} y"},
    {"printer table", 'C',
     "{F3} a y " + answer("DESK") + answer("13") + answer("80") + answer("27 15") + answer("27 65 10") +
         answer("27 58") + answer("27 65 12") + answer("") + answer("") + answer("3")},
    {"default printer", 'C', "{F3} s y " + answer("3") + "y", "{F3} s y"},
};

struct DiskFault {
  const char* what;
  DriveFaults faults;
  const char* message;
  ErrorNumber number;
};

const DiskFault diskFaults[] = {
    {"full", {true, false, false}, "Disk full or Too many files", ErrorNumber::diskFull},
    {"write-protected", {false, true, false}, "Disk Write Protect", ErrorNumber::diskWriteProtect},
    {"not ready", {false, false, true}, "Disk not Ready", ErrorNumber::diskNotReady},
};

struct Print {
  const char* what;
  std::string keys;
  bool reported;  // the platform's own print-screen key gives up without a word
};

const Print prints[] = {
    {"zone", "{F4} z {Right*4} {Down*4} {F4} {Enter} 1{Enter}", true},
    {"whole screen", "{F4} Z {Enter} 1{Enter}", true},
    {"screen print of F4", "{F4} p y y x", true},
    {"screen print of F10", "{F10} p y y x", true},
    {"print-screen key", "{PrtSc}", false},
};

struct PrinterFaultCase {
  const char* what;
  PrinterFault fault;
  const char* message;
};

const PrinterFaultCase printerFaults[] = {
    {"time-out", PrinterFault::Timeout, "Printer not responding"},
    {"device fault", PrinterFault::Fault, "Device Fault"},
    {"out of paper", PrinterFault::Paper, "Out of Paper"},
};

// The pages that the keys leave on a machine without faults.
std::array<PageBlock, 8> soundPages(const std::string& keys) {
  Scenario scenario;
  ProgramRun run(scenario);
  startWithOldFiles(scenario, run);
  run.more(keys + " {Esc}");
  EXPECT_EQ(run.status, 0) << run.message;
  return run.state().pageBlocks;
}

// Plays the keys on a machine with the fault set and checks the message and everything after.
void expectReportedAndHarmless(const std::string& keys, const std::function<void(Machine&)>& setFault,
                               const std::string& message) {
  const std::array<PageBlock, 8> expected = soundPages(keys);
  Scenario scenario;
  ProgramRun run(scenario);
  startWithOldFiles(scenario, run);
  const std::map<std::string, std::string> before = filesOf(scenario.home);
  setFault(run.machine());
  run.more(keys + " {text fault.txt} x");
  ASSERT_EQ(run.status, 0) << run.message;
  std::string screen;
  for (const std::string& row : scenario.textRows("fault.txt")) screen += row + "\n";
  EXPECT_EQ(bottomRow(scenario, "fault.txt").substr(0, message.size()), message) << screen;
  EXPECT_TRUE(atCommandLoop(run.machine()));
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
  EXPECT_EQ(run.machine().disk.channel.kind, ChannelKind::Closed);
  EXPECT_FALSE(anyPrinterJob(scenario.home));
  const std::map<std::string, std::string> after = filesOf(scenario.home);
  for (const auto& [file, bytes] : before) {
    const auto now = after.find(file);
    EXPECT_TRUE(now != after.end() && now->second == bytes) << file << " changed";
  }
  for (const auto& [file, bytes] : after) EXPECT_TRUE(before.count(file)) << file << " was made";
  EXPECT_TRUE(run.state().pageBlocks == expected) << "the pages differ from the accepted drawing";
}

TEST(FaultMatrix, EveryStoreUnderEveryDiskFaultIsReportedAndKeepsTheOldFiles) {
  for (const Store& store : stores)
    for (const DiskFault& fault : diskFaults) {
      SCOPED_TRACE(std::string(store.what) + " on a disk " + fault.what);
      const bool unreadable = fault.faults.notReady && !store.keysWhenUnreadable.empty();
      expectReportedAndHarmless(
          unreadable ? store.keysWhenUnreadable : store.keys,
          [&](Machine& m) { m.disk.faults[store.drive] = fault.faults; }, fault.message);
    }
}

// A closed window leaves no one to read a message: the accepted drawing is written to the
// workspace as the program ends, and a disk that refuses it fails with its error and keeps the
// workspace of the last update whole.
TEST(FaultMatrix, ClosingTheWindowOnAFaultyDiskKeepsTheLastWorkspace) {
  for (const DiskFault& fault : diskFaults) {
    SCOPED_TRACE(std::string("a disk ") + fault.what);
    Scenario scenario;
    ProgramRun run(scenario);
    startWithOldFiles(scenario, run);
    run.more("{F6} t CD{Enter} y");
    const std::array<PageBlock, 8> accepted = run.state().pageBlocks;
    const std::map<std::string, std::string> before = filesOf(scenario.home);
    run.machine().disk.faults['B'] = fault.faults;
    try {
      writeAcceptedDrawing(*run.program);
      ADD_FAILURE() << "the workspace was written on a faulty disk";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.number, fault.number);
    }
    EXPECT_TRUE(filesOf(scenario.home) == before);
    EXPECT_TRUE(run.state().pageBlocks == accepted);
  }
}

TEST(FaultMatrix, EveryPrintUnderEveryPrinterFaultIsReportedAndKeepsTheDrawing) {
  for (const Print& print : prints)
    for (const PrinterFaultCase& fault : printerFaults) {
      SCOPED_TRACE(std::string(print.what) + " with a printer " + fault.what);
      expectReportedAndHarmless(
          print.keys, [&](Machine& m) { m.printer.fault = fault.fault; },
          print.reported ? fault.message : "CURSOR MODE");
    }
}

}  // namespace
