// The error trap when its own work fails: the program ends with the platform's message, and the
// drawing accepted so far is in the workspace files first, so that it can be loaded again.
#include "errors/error_trap.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/disk.h"
#include "platform/display.h"
#include "session/session_state.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

class TrapFailure : public ::testing::Test {
 protected:
  TrapFailure() {
    std::string pattern = (fs::temp_directory_path() / "merigraf-trap-XXXXXX").string();
    home = mkdtemp(pattern.data());
    fs::create_directories(home / "a");
    fs::create_directories(home / "b");
    mapStandardDrives(p.machine.disk, home);
    setScreenMode(p.machine, 1);
  }
  ~TrapFailure() override {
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

  fs::path home;
  Program p;
};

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

}  // namespace
