// The help viewer. A section runs from the line that begins with its key up to the next line that
// begins with a capital F, so sections are separated by the next one's first line. The viewer
// pauses after every 23 lines and once more at the end, whatever the section held.
#include "session/help.h"

#include <string>

#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "session/cursor_image.h"
#include "session/pages.h"
#include "session/session_state.h"

namespace {

constexpr int16_t linesPerPage = 23;

void pause(Program& p) {
  locateText(p.machine, 25, 25);
  printText(p.machine, p.state.continuePrompt);
  waitKey(p.machine);
  locateText(p.machine, 24, 1);
}

// Lines before the section are passed over; false when no line begins with the key.
bool findSection(Machine& m, std::string_view helpKey, std::string& first) {
  while (!endOfFile(m)) {
    first = readLineItem(m);
    if (std::string_view(first).substr(0, 3) == helpKey) return true;
  }
  return false;
}

void showSection(Program& p, std::string line) {
  Machine& m = p.machine;
  int16_t counter = 0;
  for (;;) {
    printText(m, line);
    newLine(m);
    if (endOfFile(m)) return;
    if (++counter >= linesPerPage) {
      pause(p);
      counter = 0;
    }
    line = readLineItem(m);
    if (line.starts_with('F')) return;
  }
}

void readSection(Program& p, std::string_view helpKey) {
  Machine& m = p.machine;
  openFile(m, "vesk.hlp", FileMode::Input);
  if (std::string first; findSection(m, helpKey, first)) showSection(p, first);
  closeAll(m);
}

void rebuildDrawingScreen(Program& p) {
  SessionState& s = p.state;
  if (s.screenMode == 1) {
    setScreenMode(p.machine, 1);
    setBackground(p.machine, s.colourSelect);
  } else {
    setScreenMode(p.machine, 2);
  }
  restorePage(p);
  showCursor(p);
}

}  // namespace

// F8 draws the colour swatches, which the text screen cannot show: a press is held while the help
// is shown and acted on once the drawing is back. The error trap would report a missing file over
// the text screen and resume the drawing there: the drawing screen comes back first, then the
// error goes on to the trap.
void showHelp(Program& p, std::string_view helpKey) {
  Machine& m = p.machine;
  const bool colourKeyOn = m.keyboard.traps[trap::f8 - 1].state == TrapState::On;
  const auto backToTheDrawing = [&] {
    rebuildDrawingScreen(p);
    if (colourKeyOn) trapKey(m, trap::f8, TrapState::On);
  };
  if (colourKeyOn) trapKey(m, trap::f8, TrapState::Stop);
  setScreenMode(m, 0);
  clearScreen(m);
  try {
    readSection(p, helpKey);
  } catch (const PlatformError&) {
    discardOpenFile(m);
    backToTheDrawing();
    throw;
  }
  pause(p);
  backToTheDrawing();
}
