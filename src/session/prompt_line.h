// Row 25: clearing and saving it, the trap set-up every function performs on entry, and the
// option line, the one-row menu through which the function keys offer their options.
#pragma once

#include <string>

struct Program;

void clearPromptArea(Program& p);
void clearBottomRow(Program& p);
void saveBottomRow(Program& p);
void functionKeyEntry(Program& p);
// Shows the menu of row activeFunction and returns the chosen key (also left in keyText), or
// leaves through a resume point for Esc and "n".
std::string optionLine(Program& p);
