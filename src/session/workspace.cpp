// The workspace: the screen memory of page 1 or page 5 (the two halves of the drawing) goes to
// "wrkspc.scn" or "wrkspc2.scn" on the workspace drive, the scale, units and grid step to
// "wrkspc.dat". The image is the whole screen at that moment, message row included.
#include "session/workspace.h"

#include <array>
#include <string>
#include <utility>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "session/pages.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

void updateWorkspace(Program& p) {
  SessionState& s = p.state;
  clearPromptArea(p);
  printText(p.machine, "Updating Disk" + s.busySuffix);
  const int page = cint(s.page);
  if (page != 1 && page != 5) {
    s.saveCounter = 0;
    return;
  }
  const std::string image = page == 1 ? "wrkspc.scn" : "wrkspc2.scn";
  saveImage(p.machine, s.workspaceDrive + image, p.machine.display.memory);
  writeSettingsFile(p, s.workspaceDrive + "wrkspc.dat");
}

namespace {

// The screen memory that strips first..first+3 make, with the update's message on row 25.
std::array<uint8_t, videoMemorySize> composeStrips(Program& p, int first) {
  SessionState& s = p.state;
  Machine scratch;
  setScreenMode(scratch, s.screenMode);
  for (int i = 0; i < 4; ++i) putBlock(scratch, 0, static_cast<int16_t>(48 * i), pageBlock(s, first + i));
  locateText(scratch, 25, s.promptColumn);
  printText(scratch, "Updating Disk" + s.busySuffix);
  return scratch.display.memory;
}

}  // namespace

void writeAcceptedDrawing(Program& p) {
  SessionState& s = p.state;
  if (s.pagesValid == 0) return;
  saveImage(p.machine, s.workspaceDrive + "wrkspc.scn", composeStrips(p, 1));
  saveImage(p.machine, s.workspaceDrive + "wrkspc2.scn", composeStrips(p, 5));
  writeSettingsFile(p, s.workspaceDrive + "wrkspc.dat");
}

void writeSettingsFile(Program& p, std::string_view name) {
  const SessionState& s = p.state;
  openFile(p.machine, name, FileMode::Output);
  writeItems(p.machine, {s.scale, s.unitsName, s.gridStep});
  closeAll(p.machine);
}

// The three items are read aside, so a file that ends too early changes no setting. Nor does one
// whose scale no drawing can have: with a scale of 0, or one that puts a position of the drawing
// past every real, each position shown on the status line would fail, and the error's own return
// to the drawing would show it again.
void readSettingsFile(Program& p, std::string_view name) {
  SessionState& s = p.state;
  openFile(p.machine, name, FileMode::Input);
  const auto scale = static_cast<float>(readNumberItem(p.machine));
  std::string unitsName = readItem(p.machine);
  const auto gridStep = static_cast<float>(readNumberItem(p.machine));
  closeAll(p.machine);
  if (!unitsStayReal(scale, s.screenRatio)) return;
  s.scale = scale;
  s.unitsName = std::move(unitsName);
  s.gridStep = gridStep;
}

// The settings come first: when an image is missing they have been read all the same. The
// loaded screen becomes the current page, whatever page that is, and its store counts like any
// other.
void loadWorkspace(Program& p, bool second) {
  SessionState& s = p.state;
  readSettingsFile(p, s.workspaceDrive + "wrkspc.dat");
  s.pagesValid = 1;
  s.saveCounter = 1;
  s.savesPerUpdate = s.savedSavesPerUpdate;
  s.templateOpen = false;
  loadScreenImage(p, s.workspaceDrive + (second ? "wrkspc2.scn" : "wrkspc.scn"));
  savePage(p);
}

void loadScreenImage(Program& p, std::string_view name) {
  std::array<uint8_t, videoMemorySize> picture = p.machine.display.memory;
  loadImage(p.machine, name, picture);
  replaceVideoMemory(p.machine, picture);
}
