// The cursor and the second point: their moves with wrap-around, the status line with the
// position and the distance from the mark in the user's units, the speed, and the cursor
// actions (the rubber box, and the held figure of the copy function).
#pragma once

struct FunctionRow;
struct Program;

// The handlers of the cursor keys: each moves the cursor one step and goes back to polling,
// returning when the command loop's own poll ran it and by the resume otherwise.
void cursorUp(Program& p);
void cursorLeft(Program& p);
void cursorRight(Program& p);
void cursorDown(Program& p);

// Each ends by going back to polling.
[[noreturn]] void moveCursor(Program& p);
[[noreturn]] void moveAnchor(Program& p);
[[noreturn]] void jumpCursor(Program& p);

void speedKey(Program& p);
extern const FunctionRow speedRow;
void updateStepY(Program& p);
void showSpeed(Program& p);
void updateStatusFormat(Program& p);
void orderCorners(Program& p);
void startRubberBox(Program& p);
