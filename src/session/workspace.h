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
void writeSettingsFile(Program& p, std::string_view name);
void readSettingsFile(Program& p, std::string_view name);
