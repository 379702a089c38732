// The modification menu. Esc abandons the marks collected so far and the steps of a turn.
#include "modify/modification_menu.h"

#include "session/function_table.h"
#include "session/session_state.h"

namespace {

void cancelMods(SessionState& s) {
  s.mods.pendingMark = 0;
  s.rotationSteps = 1;
}

}  // namespace

const FunctionRow modsRow{.key = 1,
                          .label = "mods",
                          .menuRow = ActiveFunction::mods,
                          .continuable = true,
                          .cancel = cancelMods};
