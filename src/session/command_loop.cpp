// The command loop. Everything a function does ends at one of the resume points, thrown as a
// Resume and caught here; an error that no step handles is caught here too and handed to the
// error trap. Ordinary keys are tested in a fixed order, so a key is always judged the same way.
#include "session/command_loop.h"

#include <cassert>
#include <string>

#include "errors/error_trap.h"
#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "platform/tone.h"
#include "session/colour.h"
#include "session/cursor.h"
#include "session/cursor_image.h"
#include "session/function_table.h"
#include "session/pages.h"
#include "session/prompt_line.h"

namespace {

constexpr uint8_t modeControlFourColours = 0x0A;

// Acts in screen mode 1 only. In mode 2 the mode control is left as it stands.
void refreshModeControl(Program& p) {
  if (p.state.screenMode == 1) setModeControl(p.machine, modeControlFourColours);
}

// --- the functions that wait for the user ---

// A function whose body is not part of the program yet returns at once.
void continueWaitingFunction(Program& p) {
  // The row is null when no function waits, so both it and its body are tested before the call.
  if (const FunctionRow* row = waitingFunction(p.state); row && row->body) row->body(p);
}

// --- the resume points ---

void askCorrect(Program& p) {
  // Returns only on "y". The "n" branch leaves by a thrown Resume, so the caller never reaches its
  // savePage and the rejected result is not stored.
  SessionState& s = p.state;
  clearPromptArea(p);
  printText(p.machine, "Correct(y/n)?");
  s.keyText = waitKey(p.machine);
  for (;;) {
    if (s.keyText == "y") return;
    if (s.keyText == "n") {
      restorePage(p);
      resumeAt(ResumePoint::redrawCursor);
    }
    // A capital gets a hint written over the question. Any other wrong key clears the area and
    // asks again, which also removes an earlier hint.
    if (s.keyText == "Y" || s.keyText == "N") {
      locateText(p.machine, 25, s.promptColumn);
      printText(p.machine, "Use lowercase as primary");
    } else {
      clearPromptArea(p);
      printText(p.machine, "Correct(y/n)?");
    }
    s.keyText = waitKey(p.machine);
  }
}

void showCursorModeLine(Program& p) {
  SessionState& s = p.state;
  refreshModeControl(p);
  updateStatusFormat(p);
  clearPromptArea(p);
  setPageLabel(p);
  printText(p.machine, "CURSOR MODE     Page" + s.pageLabel);
  showSpeed(p);
  showColours(p);
}

// Declared early because runFrom falls through into pollKeys. The way back is a thrown Resume,
// which unwinds the stack, so a long session does not nest calls.
[[noreturn]] void pollKeys(Program& p);

[[noreturn]] void runFrom(Program& p, ResumePoint point) {
  SessionState& s = p.state;
  // The cases run from the most work to the least, and entering at one runs all those below it.
  // acceptResult saves the page, shows the cursor, writes the mode line and polls; redrawCursor
  // does the same without clearing the prompt area or saving first. Reordering the cases changes
  // what every resume point does.
  switch (point) {
    case ResumePoint::confirmResult:
      // Cleared before the question, so answering "n" also leaves no function active.
      s.activeFunction = ActiveFunction::none;
      refreshModeControl(p);
      // Confirm mode "d" accepts the result without asking.
      if (s.confirmMode != "d") askCorrect(p);
      [[fallthrough]];
    case ResumePoint::acceptResult:
      clearPromptArea(p);
      s.cursorAction = CursorAction::none;
      savePage(p);
      [[fallthrough]];
    case ResumePoint::redrawCursor:
      showCursor(p);
      s.copyOption = "n";
      [[fallthrough]];
    case ResumePoint::showCursorMode: showCursorModeLine(p); [[fallthrough]];
    case ResumePoint::pollKeys: pollKeys(p);
  }
  // Reached only by a value that matches no case, and keeps the promise not to return.
  pollKeys(p);
}

// --- keys ---

[[noreturn]] void stepPage(Program& p, float step) {
  SessionState& s = p.state;
  const float page = s.page + step;
  // Pages run from 1 to 7. The test comes before any change, so a step past either end leaves
  // page, offset and screen alone.
  if (page > 7 || page < 1) resumeAt(ResumePoint::pollKeys);
  s.page = page;
  // One page is 48 rows, turned into drawing units. With a ratio of 1 and a scale of 2, a step
  // down adds 24 to the offset.
  s.yOffset += step * divideReal(48 * s.screenRatio, s.scale);
  restorePage(p);
  resumeAt(ResumePoint::redrawCursor);
}

// The page blocks hold 80 bytes a pixel row in both modes, so the restored picture is the same
// screen memory read in the other mode.
[[noreturn]] void switchScreenMode(Program& p) {
  SessionState& s = p.state;
  if (s.screenMode == 1) {
    s.screenMode = 2;
    // Mode 2 has twice as many pixels across and the same number down, so the scale, the ratio and
    // the x values double while y stays. The offset needs no change, because it depends on ratio
    // divided by scale, and that quotient is the same in both modes.
    s.scale *= 2;
    s.screenRatio *= 2;
    s.cursorX = static_cast<int16_t>(s.cursorX * 2);
    s.newCursorX = static_cast<int16_t>(s.newCursorX * 2);
    s.markX *= 2;
    s.promptColumn = 40;
    // A step covers half as many rows as columns here: a stepX of 4 gives a stepY of 2.
    s.stepY = s.stepX * 0.5f;
    setScreenMode(p.machine, 2);
  } else {
    s.screenMode = 1;
    s.scale *= 0.5f;
    s.screenRatio *= 0.5f;
    s.markX *= 0.5f;
    // The cursor must sit on a whole pixel, so an odd column is rounded when halved. markX keeps
    // its fraction: 101 becomes 50.5 and returns to 101 on the next switch.
    s.cursorX = cint(s.cursorX * 0.5f);
    s.newCursorX = cint(s.newCursorX * 0.5f);
    s.promptColumn = 1;
    s.stepY = s.stepX;
    setScreenMode(p.machine, 1);
  }
  restorePage(p);
  resumeAt(ResumePoint::redrawCursor);
}

[[noreturn]] void askScreenPrintLength(Program& p) {
  SessionState& s = p.state;
  clearPromptArea(p);
  s.screenPrintLength = static_cast<float>(
      readNumber(p.machine, "Length=" + printForm(s.screenPrintLength) + "New value", true));
  if (s.screenPrintLength != 0) resumeAt(ResumePoint::pollKeys);
  s.screenPrintLength = 2;
  resumeAt(ResumePoint::showCursorMode);
}

[[noreturn]] void moveCursorBy(Program& p, float dx, float dy) {
  SessionState& s = p.state;
  // The column is rounded to a whole pixel, but the row keeps its fraction, so steps such as 2.5
  // rows add up without loss.
  s.newCursorX = cint(s.cursorX + dx);
  s.newCursorY = s.cursorY + dy;
  moveCursor(p);
}

[[noreturn]] void extendedKeyCommand(Program& p) {
  SessionState& s = p.state;
  // Each case ends in a call that does not return, so no break is needed.
  switch (keyCode(s.keyText)) {
    case scan::home: moveCursorBy(p, -s.stepX, -s.stepY);
    case scan::pageUp: moveCursorBy(p, s.stepX, -s.stepY);
    case scan::end: moveCursorBy(p, -s.stepX, s.stepY);
    case scan::pageDown: moveCursorBy(p, s.stepX, s.stepY);
    case scan::ctrlEnd:
      s.page = 5;
      restorePage(p);
      // Page 5 lies four steps of 48 below page 1, hence 192. This matches what stepPage reaches
      // from offset 0 at the same ratio and scale.
      s.yOffset = divideReal(192 * s.screenRatio, s.scale);
      resumeAt(ResumePoint::redrawCursor);
    case scan::ctrlHome:
      s.page = 1;
      restorePage(p);
      s.yOffset = 0;
      resumeAt(ResumePoint::redrawCursor);
    case scan::ctrlPageDown: stepPage(p, 1);
    case scan::altP: askScreenPrintLength(p);
    case scan::ctrlPageUp: stepPage(p, -1);
    case scan::shiftTab: switchScreenMode(p);
    default: resumeAt(ResumePoint::pollKeys);
  }
}

[[noreturn]] void moveAnchorBy(Program& p, float dx, float dy) {
  SessionState& s = p.state;
  s.newAnchorX = s.anchorX + dx;
  s.newAnchorY = s.anchorY + dy;
  moveAnchor(p);
}

void showPixelColour(Program& p) {
  SessionState& s = p.state;
  // The cursor is taken off first, so that the colour read is that of the drawing beneath it.
  // Column 36 is the first one right of the colour indicator, whose last digit position is 29 + 2
  // x 3 = 35.
  hideCursor(p);
  locateText(p.machine, 25, 36);
  printFormatted(p.machine, "##", getPixel(p.machine, s.cursorX, cint(s.cursorY)));
  showCursor(p);
}

// The digit keys move the second point, "+" and "-" change the speed; none of them touches the
// prompt line.
bool keypadCommand(Program& p) {
  // True means the key is dealt with, false passes it on to the commands that clear the prompt
  // area. The moves never return. Reading the first character relies on pollKeys leaving its loop
  // only with a key.
  SessionState& s = p.state;
  const float dx = s.stepX, dy = s.stepY;
  switch (s.keyText[0]) {
    case '5': showPixelColour(p); return true;
    case '8': moveAnchorBy(p, 0, -dy);
    case '4': moveAnchorBy(p, -dx, 0);
    case '2': moveAnchorBy(p, 0, dy);
    case '6': moveAnchorBy(p, dx, 0);
    case '9': moveAnchorBy(p, dx, -dy);
    case '7': moveAnchorBy(p, -dx, -dy);
    case '1': moveAnchorBy(p, -dx, dy);
    case '3': moveAnchorBy(p, dx, dy);
    case '+': s.stepX += 1; updateStepY(p); return true;
    case '-': s.stepX -= 1; updateStepY(p); return true;
    default: return false;
  }
}

// The old value is part of the question, so that "?Redo from start" takes its place on the row
// and leaves room for the answer.
[[noreturn]] void askNewValue(Program& p, std::string_view label, float& value) {
  const std::string question = std::string(label) + printForm(value) + "New value";
  value = static_cast<float>(readNumber(p.machine, question, true));
  resumeAt(ResumePoint::showCursorMode);
}

// A ratio that would put positions down the drawing past the reals is asked again, with a beep.
// A ratio of 0 is taken: the first step that divides by it is reported by the error trap.
[[noreturn]] void askScreenRatio(Program& p) {
  SessionState& s = p.state;
  for (;;) {
    const auto ratio = static_cast<float>(
        readNumber(p.machine, "Screen ratio is" + printForm(s.screenRatio) + " New value", true));
    if (unitsStayReal(s.scale, ratio)) {
      s.screenRatio = ratio;
      resumeAt(ResumePoint::showCursorMode);
    }
    beep(p.machine);
    clearPromptArea(p);
  }
}

[[noreturn]] void askScreenPrintWidth(Program& p) {
  SessionState& s = p.state;
  const std::string question = "Width=" + printForm(s.screenPrintWidth) + "New value";
  const auto answer = readLine(p.machine, {question, {ItemKind::Integer}, true, true, false});
  s.screenPrintWidth = cint(answer[0].number);
  if (s.screenPrintWidth == 0) s.screenPrintWidth = 8;
  resumeAt(ResumePoint::showCursorMode);
}

[[noreturn]] void saveStripsFrom(Program& p, float page) {
  SessionState& s = p.state;
  s.saveCounter = 0;
  hideCursor(p);
  const float remembered = s.page;
  // savePage takes its page from the state, so the wanted number is lent to it and the user's page
  // is put back afterwards.
  s.page = page;
  savePage(p);
  s.page = remembered;
  resumeAt(ResumePoint::redrawCursor);
}

[[noreturn]] void askWorkspaceDrive(Program& p) {
  SessionState& s = p.state;
  const std::string question = "Default is " + s.workspaceDrive + "  New default is ";
  s.workspaceDrive = readText(p.machine, question, true);
  if (s.workspaceDrive.empty()) s.workspaceDrive = "b:";
  else if (s.workspaceDrive.size() == 1) s.workspaceDrive += ":";
  resumeAt(ResumePoint::showCursorMode);
}

// The list relies on the held traps: a function key pressed while it is shown is kept, and its
// function starts as soon as polling resumes.
[[noreturn]] void listFunctionKeys(Program& p) {
  clearScreen(p.machine);
  for (int n = 1; n <= 10; ++n) {
    printText(p.machine, "F" + std::to_string(n) + " " + p.machine.console.softKeyLabels[n - 1]);
    newLine(p.machine);
  }
  clearPromptArea(p);
  printText(p.machine, "Select function key then <h>elp");
  waitKey(p.machine);
  restorePage(p);
  resumeAt(ResumePoint::redrawCursor);
}

[[noreturn]] void continueWithEnter(Program& p) {
  // pollKeys has put all traps on hold. F8 is set live again for use inside the function, and left
  // and right stop being trapped until polling turns every trap on.
  trapKey(p.machine, trap::f8, TrapState::On);
  trapKey(p.machine, trap::left, TrapState::Off);
  trapKey(p.machine, trap::right, TrapState::Off);
  continueWaitingFunction(p);
  resumeAt(ResumePoint::showCursorMode);
}

[[noreturn]] void cancel(Program& p);

// The commands that begin by clearing the prompt area, from "R" on: the Esc cancel judges its
// second key from there.
[[noreturn]] void commandFromR(Program& p) {
  SessionState& s = p.state;
  const std::string& key = s.keyText;
  if (key == "R") {
    restorePage(p);
    resumeAt(ResumePoint::redrawCursor);
  }
  if (key == "\x1b") cancel(p);
  if (key == "m") {
    s.markX = s.cursorX;
    s.markY = s.cursorY;
    resumeAt(ResumePoint::showCursorMode);
  }
  if (key == "M") {
    s.newCursorX = cint(s.markX);
    s.newCursorY = s.markY;
    jumpCursor(p);
  }
  if (key == "C") {
    s.newCursorX = s.centreX;
    s.newCursorY = s.centreY;
    jumpCursor(p);
  }
  if (key == "k") {
    savePage(p);
    showCursor(p);
    resumeAt(ResumePoint::showCursorMode);
  }
  if (key == "u") saveStripsFrom(p, 1);
  if (key == "U") saveStripsFrom(p, 5);
  if (key == "\r" && s.activeFunction != ActiveFunction::none) continueWithEnter(p);
  if (key == "?") {
    showSoftKeys(p.machine, true);
    waitKey(p.machine);
    showSoftKeys(p.machine, false);
    resumeAt(ResumePoint::showCursorMode);
  }
  if (key == "D") askWorkspaceDrive(p);
  if (key == "H") listFunctionKeys(p);
  if (key == "$") askScreenRatio(p);
  resumeAt(ResumePoint::showCursorMode);
}

[[noreturn]] void cancel(Program& p) {
  SessionState& s = p.state;
  s.activeFunction = ActiveFunction::none;
  s.cursorAction = CursorAction::none;
  // Each function's cancel hook runs, whichever function was active, so a hook must also work when
  // its own function was idle.
  for (const FunctionRow* row : programFunctions())
    if (row->cancel) row->cancel(s);
  locateText(p.machine, 25, s.promptColumn);
  printText(p.machine, "Operation stopped." + s.stoppedSuffix);
  // This key is judged from "R" on: "R" restores the page at once, while digits, "+", "-", "B" and
  // "P" only bring back the mode line.
  s.keyText = waitKey(p.machine);
  commandFromR(p);
}

[[noreturn]] void ordinaryKeyCommand(Program& p) {
  SessionState& s = p.state;
  // Tested before the prompt area is cleared, because these keys must leave it standing.
  if (keypadCommand(p)) resumeAt(ResumePoint::pollKeys);
  clearPromptArea(p);
  if (s.keyText == "B") askNewValue(p, "AVAT=", s.eraseColour);
  if (s.keyText == "P") askScreenPrintWidth(p);
  commandFromR(p);
}

// Traps are on only while the loop looks for a key; while it handles one they are held, so a
// function key pressed meanwhile is delivered at the next look. A cursor key's handler ends the
// look instead of resuming here: the loop's commonest key costs no unwinding.
[[noreturn]] void pollKeys(Program& p) {
  SessionState& s = p.state;
  p.loopStarted = true;
  for (;;) {
    s.newAnchorX = s.anchorX;
    s.newAnchorY = s.anchorY;
    trapAllKeys(p.machine, TrapState::On);
    bool ended = false;
    std::string key = pollKeyOrEnd(p.machine, ended);
    if (ended) continue;  // a cursor key has moved the cursor
    s.keyText = std::move(key);
    if (!s.keyText.empty()) break;
    idleWait(p.machine);
  }
  trapAllKeys(p.machine, TrapState::Stop);
  if (s.keyText.size() == 2) extendedKeyCommand(p);
  ordinaryKeyCommand(p);
}

}  // namespace

void runSession(Program& p, const std::function<void()>& first) {
  std::function<void()> step = first;
  for (;;) {
    try {
      // The inner try lets handleError run inside the outer one, so a Resume it throws is caught
      // like one thrown by a step.
      try {
        step();
      } catch (const PlatformError& error) {
        handleError(p, error.number, Step::none);
      }
      // Reached when a step returns or the error trap does; polling then goes on without
      // redrawing.
      step = [&p] { pollKeys(p); };
    } catch (const Resume& resume) {
      // The point is copied, since the caught Resume is gone by the time the step runs.
      step = [&p, point = resume.point] { runFrom(p, point); };
    }
  }
}

void functionKeyPressed(Program& p, const FunctionRow& function) {
  assert(!function.keyHandler);
  functionKeyEntry(p);
  // While a function waits, the key of a continuable function continues the waiting one, which
  // need not be the one pressed. A key that is not continuable starts its own function instead.
  if (function.continuable && waitingFunction(p.state)) continueWaitingFunction(p);
  else if (function.body) function.body(p);
  resumeAt(ResumePoint::showCursorMode);
}
