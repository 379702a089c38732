// The dot grid and the reverse video: two whole-screen operations of the modification menu. The
// grid sets dots of the current colour at a spacing in the user's units wherever a dot touches
// nothing drawn; the reverse video inverts every pixel of the drawing area.
#pragma once

struct Program;

// Asks the grid step and lays the grid (the cursor image is already off the screen).
[[noreturn]] void gridDots(Program& p);
[[noreturn]] void reverseVideo(Program& p);

// The work of each, without the question: the grid at gridStep, the inversion of rows 0 to 191.
void layGrid(Program& p);
void invertDrawingArea(Program& p);
