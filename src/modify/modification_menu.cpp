// The modification menu. An option that needs points marks them one Enter (or F1) at a time:
// `pendingMark` tells which point comes next, so the command loop runs freely between the marks
// and Esc abandons them. The answers are tested in a fixed order, so that a key is always judged
// the same way; an answer that names no option offered here shows the option line again.
#include "modify/modification_menu.h"

#include <string>
#include <string_view>

#include "modify/fold_mirror.h"
#include "modify/grid_video.h"
#include "modify/revolution.h"
#include "modify/rotation.h"
#include "modify/zoom_view.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "session/cursor.h"
#include "session/cursor_image.h"
#include "session/function_table.h"
#include "session/pages.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr char ctrlR[] = {controlCharacter('R'), '\0'};
constexpr int16_t altR = letterScanCode('R'), altZ = letterScanCode('Z');

enum PendingMark : int16_t { noMark = 0, pivotMarked = 1, cornerMarked = 2, foldPointMarked = 4 };

// The operations that the answers start, each named by the answer that starts it.
struct ModsOperation {
  std::string_view answer;
  void (*run)(Program&);
};

constexpr ModsOperation operations[] = {
    {"r", turnSetup},
    {"z", scaleSetup},
    {"a", repeatTurn},
    {ctrlR, quarterTurn},
    {"R", revolve},
    {"m", fold},
    {"M", mirrorScreen},
    {"g", gridDots},
    {"v", reverseVideo},
    {"Z", zoomScreen},
    {"F", viewScreen},
};

const ModsOperation* operationOf(std::string_view answer) {
  for (const ModsOperation& operation : operations)
    if (operation.answer == answer) return &operation;
  return nullptr;
}

bool offered(std::string_view answer) { return operationOf(answer) != nullptr; }

// --- the marks ---

// The pivot is also the mark point, so the distance read-out counts from it and "M" returns
// the cursor to it.
[[noreturn]] void markPivot(Program& p) {
  SessionState& s = p.state;
  s.mods.pivotX = s.markX = s.cursorX;
  s.mods.pivotY = s.markY = s.cursorY;
  s.mods.pendingMark = pivotMarked;
  resumeAt(ResumePoint::pollKeys);
}

[[noreturn]] void takeFirstCorner(Program& p) {
  startRubberBox(p);
  p.state.mods.pendingMark = cornerMarked;
  resumeAt(ResumePoint::pollKeys);
}

// Restoring the page takes the rubber box and the cursor image off the picture before the
// operation reads it.
void takeFarCorner(Program& p) {
  SessionState& s = p.state;
  s.mods.pendingMark = noMark;
  restorePage(p);
  orderCorners(p);
  const std::string& option = s.mods.modsOption;
  if (const ModsOperation* operation = operationOf(option == "r" || option == "R" ? option : "z"))
    operation->run(p);
}

[[noreturn]] void markFoldLine(Program& p) {
  SessionState& s = p.state;
  s.anchorX = s.cursorX;
  s.anchorY = s.cursorY;
  s.mods.pendingMark = foldPointMarked;
  s.cursorAction = CursorAction::rubberBox;
  // With the defaults' prompt the message is wider than a 40-column row: cut, it cannot scroll
  // the drawing up before the fold reads it.
  printInRow(p.machine, "Fold line marked " + s.boxPrompt);
  resumeAt(ResumePoint::pollKeys);
}

// The two fold points are not ordered: the fold goes from the first toward the second.
void takeSecondFoldPoint(Program& p) {
  SessionState& s = p.state;
  s.mods.pendingMark = noMark;
  s.farCornerX = s.cursorX;
  s.farCornerY = s.cursorY;
  restorePage(p);
  if (const ModsOperation* operation = operationOf("m")) operation->run(p);
}

// --- the answers ---

// F1 stays the waiting function, so Enter opens the option line again.
[[noreturn]] void switchConfirmMode(Program& p) {
  SessionState& s = p.state;
  s.confirmMode = s.confirmMode == "d" ? "c" : "d";
  resumeAt(ResumePoint::showCursorMode);
}

// The Alt forms of "r" and "z" take the figure in all colours.
void takeAltForm(SessionState& s) {
  const int16_t code = keyCode(s.mods.modsOption);
  if (code != altR && code != altZ) return;
  s.mods.modsOption = code == altR ? "r" : "z";
  s.mods.allColours = 1;
}

// The cursor image is taken off first where the operation reads the whole picture. Operations
// end by resuming the command loop; one that returns instead has done its work all the same.
bool startOperation(Program& p, std::string_view answer, bool hideCursorFirst) {
  if (hideCursorFirst) hideCursor(p);
  operationOf(answer)->run(p);
  return true;
}

// Starts the option of the answer taken; false when the answer names none.
bool takeAnswer(Program& p) {
  SessionState& s = p.state;
  const std::string& option = s.mods.modsOption;
  if (option == "g" && offered(option)) return startOperation(p, option, true);
  if (option == "c") switchConfirmMode(p);
  if (option == "a" && s.turn.repeatReady == 1) return startOperation(p, option, true);
  if (option.size() == 2) takeAltForm(s);
  if (option == "R" && offered(option)) {
    printText(p.machine, "Rotation axis marked" + s.markedSuffix);
    markPivot(p);
  }
  if (option == "r" || option == "z") {
    printText(p.machine, "Center marked" + s.markedSuffix);
    markPivot(p);
  }
  if (option == ctrlR) return startOperation(p, option, false);
  if (option == "m" && offered(option)) markFoldLine(p);
  if ((option == "M" || option == "Z" || option == "F" || option == "v") && offered(option))
    return startOperation(p, option, false);
  return false;
}

void cancelMods(SessionState& s) {
  s.mods.pendingMark = noMark;
  s.rotationSteps = 1;
}

}  // namespace

void modsContinue(Program& p) {
  SessionState& s = p.state;
  switch (s.mods.pendingMark) {
    case pivotMarked: takeFirstCorner(p);
    case cornerMarked: return takeFarCorner(p);
    case foldPointMarked: return takeSecondFoldPoint(p);
    default: break;
  }
  for (;;) {
    s.activeFunction = ActiveFunction::mods;
    s.mods.modsOption = optionLine(p);
    s.mods.allColours = 0;
    if (takeAnswer(p)) return;
  }
}

const FunctionRow modsRow{.key = 1,
                          .label = "mods",
                          .menuRow = ActiveFunction::mods,
                          .continuable = true,
                          .body = modsContinue,
                          .cancel = cancelMods};
