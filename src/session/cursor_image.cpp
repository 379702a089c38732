// The cursor image on the screen.
#include "session/cursor_image.h"

#include "platform/basic_numbers.h"
#include "platform/display.h"
#include "session/session_state.h"

bool cursorOnScreen(const Program& p) {
  return p.state.cursorShown && p.state.cursorShownOnPicture == p.machine.display.clears;
}

void hideCursor(Program& p) {
  SessionState& s = p.state;
  if (cursorOnScreen(p))
    putBlock(p.machine, s.cursorShownX, s.cursorShownY, s.cursorBlock, PutMode::Xor);
  s.cursorShown = false;
}

void showCursor(Program& p) {
  SessionState& s = p.state;
  const int16_t x = s.cursorX, y = cint(s.cursorY);
  if (cursorOnScreen(p) && s.cursorShownX == x && s.cursorShownY == y) return;
  hideCursor(p);
  putBlock(p.machine, x, y, s.cursorBlock, PutMode::Xor);
  s.cursorShown = true;
  s.cursorShownX = x;
  s.cursorShownY = y;
  s.cursorShownOnPicture = p.machine.display.clears;
}
