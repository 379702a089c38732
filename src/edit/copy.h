// The copy function (F7): marks a rectangle, captures it into the held block (copy, cut, or only
// erase), and puts the block down at the cursor once, attached to it, or as a stamp at every
// cursor step, in four combine modes chosen by the plain, Shift, Ctrl and Alt forms of a letter.
// While the block is attached or stamped, it moves with the cursor.
#pragma once

struct FunctionRow;

extern const FunctionRow copyRow;
