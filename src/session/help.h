// The help viewer: the section of vesk.hlp for a help key, shown page by page on the 80-column
// text screen, after which the drawing screen is rebuilt from the stored page.
#pragma once

#include <string_view>

struct Program;

// Shows the section whose first line begins with helpKey (the first three characters of a menu's
// help entry, or "hel" for the print size) and returns with the drawing screen and the cursor
// back; the caller then starts its own prompt again. A missing vesk.hlp is error 53, raised once
// the drawing screen is back.
void showHelp(Program& p, std::string_view helpKey);
