// The workspace: the screen memory of page 1 or page 5 (the two halves of the drawing) goes to
// "wrkspc.scn" or "wrkspc2.scn" on the workspace drive, the scale, units and grid step to
// "wrkspc.dat". The image is the whole screen at that moment, message row included.
#include "files/screen_files.h"

#include <string>

#include "platform/basic_numbers.h"
#include "platform/disk.h"
#include "platform/display.h"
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
  s.pagesValid = 1;
  writeSettingsFile(p, s.workspaceDrive + "wrkspc.dat");
}

void writeSettingsFile(Program& p, std::string_view name) {
  const SessionState& s = p.state;
  openFile(p.machine, name, FileMode::Output);
  writeItems(p.machine, {s.scale, s.unitsName, s.gridStep});
  closeAll(p.machine);
}

void readSettingsFile(Program& p, std::string_view name) {
  SessionState& s = p.state;
  openFile(p.machine, name, FileMode::Input);
  s.scale = static_cast<float>(readNumberItem(p.machine));
  s.unitsName = readItem(p.machine);
  s.gridStep = static_cast<float>(readNumberItem(p.machine));
  closeAll(p.machine);
}
