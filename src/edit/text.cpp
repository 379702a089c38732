// Text on the drawing. The text lands on the text grid, not at the exact pixel: the cell is
// computed from the cursor with the factors 8/65 across (so at the left edge the text starts two
// cells right of the cursor) and a little more than 0.12 down (rows 0..191 onto text rows 1..23).
#include "edit/text.h"

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "session/cursor_image.h"
#include "session/function_table.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

int16_t textColumnOf(const SessionState& s) {
  return static_cast<int16_t>(integerPart(s.cursorX * 0.1230769f) + 3);
}

int16_t textRowOf(const SessionState& s) {
  return static_cast<int16_t>(integerPart(s.cursorY * 0.1200048f) + 1);
}

// No key event may interrupt the typing, and the cursor keys serve the line editing. The text
// cursor is placed before the cursor image is taken off: a cell right of the last column is
// refused there, and the function then stops with the cursor still on the screen.
[[noreturn]] void enterText(Program& p) {
  SessionState& s = p.state;
  clearPromptArea(p);
  printText(p.machine, "Enter text on drawing  <return>");
  locateText(p.machine, textRowOf(s), textColumnOf(s), false);
  hideCursor(p);
  trapAllKeys(p.machine, TrapState::Off);
  readWholeLine(p.machine, "", false, true);
  resumeAt(ResumePoint::confirmResult);
}

[[noreturn]] void textFunction(Program& p) {
  SessionState& s = p.state;
  for (;;) {
    s.activeFunction = ActiveFunction::text;
    s.text.textOption = optionLine(p);
    if (s.text.textOption == "t") enterText(p);
  }
}

void cancelText(SessionState& s) { s.text.textOption.clear(); }

}  // namespace

const FunctionRow textRow{.key = 6,
                          .label = "text",
                          .menuRow = ActiveFunction::text,
                          .continuable = true,
                          .body = textFunction,
                          .cancel = cancelText};
