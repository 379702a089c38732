// Screen files: the whole screen memory in a memory image, its bottom row carrying the drawing's
// title, and beside it a settings file of the scale, the unit name and the grid step.
#pragma once

#include <string>
#include <string_view>

struct Program;

// The settings file of a completed screen file name: its extension replaced by ".dat".
std::string settingsNameOf(std::string_view screenName);
// Clears the screen, lists the files of the pattern, and waits for a key on the listing before
// the page comes back.
void listUntilKey(Program& p, std::string_view pattern);
// Returns when no name was given; otherwise stores and resumes the command loop.
void storeScreenFile(Program& p);
// Returns false when no name was given; otherwise loads and asks "Correct(y/n)?". A template
// makes the workspace be written only after every 49th page store, until the workspace is loaded.
bool loadScreenFile(Program& p, bool asTemplate);
