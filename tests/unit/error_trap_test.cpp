// The error trap: the failures it passes over, the capture it retries smaller, the messages it
// shows with the free memory and the settings summary before it resumes the command loop, and the
// end of the program when the trap's own work fails, with the accepted drawing written first.
#include "errors/error_trap.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "platform/disk.h"
#include "platform/display.h"
#include "session/session_state.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

class TrapSession : public ::testing::Test {
 protected:
  TrapSession() {
    std::string pattern = (fs::temp_directory_path() / "merigraf-trap-XXXXXX").string();
    home = mkdtemp(pattern.data());
    fs::create_directories(home / "a");
    fs::create_directories(home / "b");
    mapStandardDrives(p.machine.disk, home);
    setScreenMode(p.machine, 1);
  }
  ~TrapSession() override {
    std::error_code ignored;
    fs::remove_all(home, ignored);
  }

  // An accepted drawing: one pixel of colour 3 at the top left of strip 1, and the loop running.
  void acceptDrawing() {
    SessionState& s = p.state;
    s.workspaceDrive = "a:";
    s.pagesValid = 1;
    for (int k = 1; k <= 8; ++k) pageBlock(s, k) = PageBlock{5, 1};
    setPixel(p.machine, 0, 0, 3);
    captureBlock(p.machine, 0, 0, 319, 47, pageBlock(s, 1));
    clearScreen(p.machine);
    p.loopStarted = true;
  }

  // The settings of the shipped defaults, and one key waiting for the message to end.
  void setUpSession() {
    SessionState& s = p.state;
    s.workspaceDrive = s.drawingsDrive = "b:";
    s.savesPerUpdate = 4;
    s.screenRatio = 1.2f;
    s.stoppedSuffix = " (any key)";
    s.activeFunction = ActiveFunction::copy;
    feed(p.machine, "x");
    Machine& m = p.machine;
    m.frontEnd.takeKey = [this, take = m.frontEnd.takeKey](Machine& machine) {
      screenAtKey = screenText(machine);
      return take(machine);
    };
  }

  // Row n (from 1) of the screen as it stood when the trap waited for its key.
  std::string rowAtKey(int n) const {
    std::istringstream lines(screenAtKey);
    std::string line;
    for (int i = 0; i < n; ++i) std::getline(lines, line);
    return line;
  }

  // How the trap ended: the resume point it threw, or nothing when it answered.
  std::optional<ResumePoint> trapped(ErrorNumber number, Step step = Step::none) {
    try {
      answer = handleError(p, number, step);
    } catch (const Resume& resume) {
      return resume.point;
    }
    return std::nullopt;
  }

  fs::path home;
  Program p;
  TrapAnswer answer{};
  std::string screenAtKey;
};

class TrapFailure : public TrapSession {};
class TrapMessages : public TrapSession {};
class TrapPassesOver : public TrapSession {};

// A figure is being written to drive B when its folder goes away (a disk taken out): the trap,
// closing the files before its message, cannot put the file in place.
TEST_F(TrapFailure, TheAcceptedDrawingIsWrittenBeforeTheProgramEnds) {
  acceptDrawing();
  openFile(p.machine, "b:figure.fig", FileMode::Output);
  fs::remove_all(home / "b");
  try {
    handleError(p, ErrorNumber::diskFull, Step::none);
    FAIL() << "the trap went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message, "File not found");
  }
  const std::string image = fileBytes(home / "a" / "wrkspc.scn");
  ASSERT_EQ(image.size(), 16392u);
  EXPECT_EQ(static_cast<uint8_t>(image[7]), 0xC0) << "the pixel of strip 1";
  EXPECT_TRUE(fs::exists(home / "a" / "wrkspc2.scn"));
  EXPECT_TRUE(fs::exists(home / "a" / "wrkspc.dat"));
}

// The workspace drive fails as well: the program still ends with the first failure's message,
// and says that the drawing was not kept.
TEST_F(TrapFailure, AWorkspaceThatCannotBeWrittenIsSaidSo) {
  acceptDrawing();
  p.state.workspaceDrive = "b:";
  openFile(p.machine, "b:figure.fig", FileMode::Output);
  fs::remove_all(home / "b");
  try {
    handleError(p, ErrorNumber::diskFull, Step::none);
    FAIL() << "the trap went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message,
              "File not found\nmerigraf: the drawing could not be written to the workspace: Disk not Ready");
  }
}

struct MessageCase {
  ErrorNumber number;
  const char* message;
  int16_t mode = 1;  // the 640-pixel mode has room for the suffix after the longest message
};

// The messages of the trap's table and, for every other error, the platform's own message: each
// stands on row 25 with the stop suffix in the next print zone, below the free memory and the
// settings summary, and after the key the accepted drawing is back and the loop redraws the cursor.
TEST_F(TrapMessages, EachMessageStandsOnRow25BelowTheFreeMemoryAndTheSettings) {
  const MessageCase cases[] = {
      {ErrorNumber::fileNotFound, "File not found"},
      {ErrorNumber::badFileNumber, "Use single letter without (:)", 2},
      {ErrorNumber::diskFull, "Disk full or Too many files"},
      {ErrorNumber::tooManyFiles, "Disk full or Too many files"},
      {ErrorNumber::badFileName, "Bad file name"},
      {ErrorNumber::divisionByZero, "Dimension error. Try again."},
      {ErrorNumber::deviceTimeout, "Printer not responding"},
      {ErrorNumber::diskWriteProtect, "Disk Write Protect"},
      {ErrorNumber::diskNotReady, "Disk not Ready"},
      {ErrorNumber::badFileMode, "Bad file mode"},
      {ErrorNumber::inputPastEnd, "Input past end"},
      {ErrorNumber::subscriptOutOfRange, "Subscript out of range"},
      {ErrorNumber::deviceFault, "Device Fault"},
      {ErrorNumber::outOfPaper, "Out of Paper"},
      {ErrorNumber::deviceIoError, "Device I/O Error"},
      {ErrorNumber::diskMediaError, "Disk Media Error"},
      {ErrorNumber::overflow, "Overflow"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.message);
    setScreenMode(p.machine, c.mode);
    acceptDrawing();
    setUpSession();
    putFile(home / "b" / "open.txt", "1\r\n");
    openFile(p.machine, "b:open.txt", FileMode::Input);
    const int beeps = p.machine.beeps;
    EXPECT_EQ(trapped(c.number), ResumePoint::redrawCursor);
    const std::string freeMemory = rowAtKey(2);
    EXPECT_EQ(freeMemory, " " + std::to_string(std::stoi(freeMemory)));
    EXPECT_GT(std::stoi(freeMemory), 0);
    const char* const summary[] = {"", "Workspace on b:", "Update frequency = 3",
                                   "Drawings on b:", "Screen ratio = 1.2", ""};
    for (int row = 3; row <= 8; ++row) EXPECT_EQ(rowAtKey(row), summary[row - 3]) << row;
    const std::string message = c.message;
    const size_t zone = (message.size() / 14 + 1) * 14;
    EXPECT_EQ(rowAtKey(25), message + std::string(zone - message.size(), ' ') + " (any key)");
    EXPECT_EQ(p.machine.beeps, beeps + 1);
    EXPECT_EQ(p.state.activeFunction, ActiveFunction::none);
    EXPECT_EQ(p.machine.disk.channel.kind, ChannelKind::Closed) << "the files are closed";
    EXPECT_NE(getPixel(p.machine, 0, 0), 0) << "the drawing is back";
    EXPECT_EQ(rowText(p.machine, 4), "") << "the summary is gone";
  }
}

struct PassCase {
  ErrorNumber number;
  Step step;
};

// Failures the program expects go on with the next step at once: no beep, no message, the waiting
// function still waiting. Reading a screen's settings file and the printer defaults close the file.
TEST_F(TrapPassesOver, TheExpectedFailuresContinueAfterTheirStep) {
  const PassCase cases[] = {
      {ErrorNumber::fileNotFound, Step::settingsFileRead},
      {ErrorNumber::fileNotFound, Step::figureSaveListing},
      {ErrorNumber::fileNotFound, Step::figureLoadListing},
      {ErrorNumber::fileNotFound, Step::printerTableListing},
      {ErrorNumber::fileNotFound, Step::printerDefaultsRead},
      {ErrorNumber::inputPastEnd, Step::printerDefaultsRead},
      {ErrorNumber::overflow, Step::printerDefaultsRead},
      {ErrorNumber::illegalFunctionCall, Step::zoomBlock},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    setUpSession();
    putFile(home / "b" / "open.txt", "1\r\n");
    openFile(p.machine, "b:open.txt", FileMode::Input);
    const int beeps = p.machine.beeps;
    EXPECT_EQ(trapped(c.number, c.step), std::nullopt);
    EXPECT_EQ(answer, TrapAnswer::continueAfter);
    EXPECT_EQ(p.machine.beeps, beeps);
    EXPECT_EQ(p.state.activeFunction, ActiveFunction::copy);
    const bool closes = c.step == Step::settingsFileRead || c.step == Step::printerDefaultsRead;
    EXPECT_EQ(p.machine.disk.channel.kind, closes ? ChannelKind::Closed : ChannelKind::Input);
    closeAll(p.machine);
  }
}

// The same steps with another failure are no exception: a message, or for error 5 the status line.
TEST_F(TrapPassesOver, AnotherFailureAtTheSameStepsIsReported) {
  const PassCase reported[] = {
      {ErrorNumber::diskNotReady, Step::settingsFileRead},
      {ErrorNumber::diskNotReady, Step::figureLoadListing},
      {ErrorNumber::fileNotFound, Step::zoomBlock},
  };
  for (const PassCase& c : reported) {
    acceptDrawing();
    setUpSession();
    EXPECT_EQ(trapped(c.number, c.step), ResumePoint::redrawCursor) << static_cast<int>(c.step);
  }
  setUpSession();
  EXPECT_EQ(trapped(ErrorNumber::illegalFunctionCall, Step::figureLoadListing),
            ResumePoint::showCursorMode);
}

// An impossible request (error 5 anywhere else) beeps and goes back to the status line without a
// message: the screen keeps what it shows, the waiting function is given up.
TEST_F(TrapMessages, AnImpossibleRequestReturnsToTheStatusLineWithABeep) {
  acceptDrawing();
  setUpSession();
  setPixel(p.machine, 5, 5, 2);
  const int beeps = p.machine.beeps;
  EXPECT_EQ(trapped(ErrorNumber::illegalFunctionCall), ResumePoint::showCursorMode);
  EXPECT_EQ(p.machine.beeps, beeps + 1);
  EXPECT_EQ(p.state.activeFunction, ActiveFunction::none);
  EXPECT_EQ(getPixel(p.machine, 5, 5), 2) << "nothing restored";
  EXPECT_EQ(p.machine.display.textRow, 25);
  EXPECT_EQ(p.machine.display.textColumn, 1);
  EXPECT_EQ(screenAtKey, "") << "no key waited for";
}

struct HalvingCase {
  float left, right;
  std::optional<float> halved;  // none where the rectangle can shrink no further
};

// The erase-only capture is tried again with the right edge at the middle, rounded with halves
// away from zero, one beep for each halving; where the middle rounds to the right edge itself the
// rectangle cannot shrink, and it is an impossible request.
TEST_F(TrapMessages, TheEraseOnlyCaptureIsRetriedWithItsRightEdgeHalvedAndABeep) {
  const HalvingCase cases[] = {
      {10, 300, 155}, {10, 301, 156}, {-3, 0, -2}, {0, 1, std::nullopt}, {319, 320, std::nullopt},
      {5, 5, std::nullopt},
  };
  for (const HalvingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.right));
    setUpSession();
    p.state.anchorX = c.left;
    p.state.farCornerX = c.right;
    const int beeps = p.machine.beeps;
    const auto resumed = trapped(ErrorNumber::illegalFunctionCall, Step::eraseCapture);
    EXPECT_EQ(p.machine.beeps, beeps + 1);
    if (c.halved) {
      EXPECT_EQ(resumed, std::nullopt);
      EXPECT_EQ(answer, TrapAnswer::retry);
      EXPECT_EQ(p.state.farCornerX, *c.halved);
    } else {
      EXPECT_EQ(resumed, ResumePoint::showCursorMode);
      EXPECT_EQ(p.state.farCornerX, c.right);
    }
  }
}

// Before the command loop ever ran there is no drawing to go back to: an error that has no
// message of its own ends the program with the platform's message.
TEST_F(TrapFailure, BeforeTheLoopRanAnErrorWithoutAMessageEndsTheProgram) {
  setUpSession();
  try {
    trapped(ErrorNumber::inputPastEnd);
    FAIL() << "the trap went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.message, "Input past end");
  }
}

}  // namespace
