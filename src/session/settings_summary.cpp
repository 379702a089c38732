// The settings summary: the workspace drive, the update frequency, the drawings drive and the
// screen ratio, written at start-up and under every error message.
#include "session/settings_summary.h"

#include "platform/console.h"
#include "session/session_state.h"

void showSettings(Program& p) {
  const SessionState& s = p.state;
  Machine& m = p.machine;
  newLine(m);
  printText(m, "Workspace on " + s.workspaceDrive);
  newLine(m);
  printText(m, "Update frequency =");
  printNumber(m, static_cast<int16_t>(s.savesPerUpdate - 1));
  newLine(m);
  printText(m, "Drawings on " + s.drawingsDrive);
  newLine(m);
  printText(m, "Screen ratio =");
  printNumber(m, s.screenRatio);
  newLine(m);
  newLine(m);
}
