// The screen print: the whole graphics screen on paper as a dot picture, optionally under a
// centred title in place of its bottom text row. Printer 1 is printed directly, one screen bit a
// dot, in the dot-graphics form of the Oki-92; for any other printer the screen is prepared and
// the user prints it with the platform's print-screen key.
#pragma once

struct Program;

// Reached by "p" on the option lines of the drawing print and of the files menu, with no function
// active; ends at a resume point of the command loop.
[[noreturn]] void screenPrint(Program& p);
