// The copy function (F7): marks a rectangle, captures it into the held block (copy, cut, or only
// erase), and puts the block down at the cursor once, attached to it, or as a stamp at every
// cursor step, in four combine modes chosen by the plain, Shift, Ctrl and Alt forms of a letter.
#pragma once

struct Program;

// The function after the common entry: the capture when a rectangle is marked, else its option
// line and the answer's action.
[[noreturn]] void copyFunction(Program& p);
// Cursor moves while the block is attached (cursorAction 7) or stamped (6).
void moveAttached(Program& p);
void stampMove(Program& p);
void fitBlock(Program& p, float x, float y);
// Attaches the held block to the cursor, as the answer "a" does.
[[noreturn]] void attachBlock(Program& p);
