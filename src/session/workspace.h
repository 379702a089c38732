// Whole drawings on disk: the workspace, the program's own safety copy of the drawing, written
// every few accepted changes, and the settings line that goes with a screen image.
#pragma once

#include <string_view>

struct Program;

void updateWorkspace(Program& p);
// Writes the accepted drawing, the eight strips and not the screen, to the workspace files, as
// the workspace update would: for a program that ends without a chance to update it (its window
// is closed). Nothing is written while no drawing was ever accepted.
void writeAcceptedDrawing(Program& p);
// Options w (the top half, page 1) and W (the bottom half, page 5) of the files menu.
void loadWorkspace(Program& p, bool second);
// Replaces the screen by a screen file, read aside first: a missing or broken file leaves the
// screen as it was.
void loadScreenImage(Program& p, std::string_view name);
void writeSettingsFile(Program& p, std::string_view name);
void readSettingsFile(Program& p, std::string_view name);
