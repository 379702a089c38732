// The cursor image on the screen.
#include "session/cursor_image.h"

#include "platform/basic_numbers.h"
#include "platform/display.h"
#include "session/session_state.h"

// A clear changes display.clears, so an image drawn before it counts as gone without anyone
// resetting cursorShown.
bool cursorOnScreen(const Program& p) {
  const CursorImageFields& image = p.state.cursorImage;
  return image.cursorShown && image.cursorShownOnPicture == p.machine.display.clears;
}

void hideCursor(Program& p) {
  CursorImageFields& image = p.state.cursorImage;
  // A second Xor at the remembered place restores the pixels beneath; on a screen cleared since,
  // it would draw a cursor instead.
  if (cursorOnScreen(p))
    putBlock(p.machine, image.cursorShownX, image.cursorShownY, p.state.cursorBlock, PutMode::Xor);
  image.cursorShown = false;
}

void showCursor(Program& p) { showCursorAt(p, p.state.cursorX, cint(p.state.cursorY)); }

void showCursorAt(Program& p, int16_t x, int16_t y) {
  SessionState& s = p.state;
  CursorImageFields& image = s.cursorImage;
  // Another Xor at the same place would erase the image.
  if (cursorOnScreen(p) && image.cursorShownX == x && image.cursorShownY == y) return;
  hideCursor(p);
  putBlock(p.machine, x, y, s.cursorBlock, PutMode::Xor);
  image.cursorShown = true;
  image.cursorShownX = x;
  image.cursorShownY = y;
  image.cursorShownOnPicture = p.machine.display.clears;
}
