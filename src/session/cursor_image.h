// The one owner of the cursor image. It is drawn in Xor mode, so it must be drawn once and taken
// off once: these two know whether and where it is on the screen, and a screen that was cleared
// or replaced since it was drawn no longer shows it.
#pragma once

#include <cstdint>

struct Program;

void showCursor(Program& p);  // draws it at the cursor, moving it there if it stands elsewhere
void showCursorAt(Program& p, int16_t x, int16_t y);  // draws it where the cursor is about to go
void hideCursor(Program& p);  // takes it off the screen if it is there
bool cursorOnScreen(const Program& p);
