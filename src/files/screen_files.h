// Whole drawings on disk: the workspace, the program's own safety copy of the drawing, written
// every few accepted changes, and the settings line that goes with a screen image.
#pragma once

#include <string_view>

struct Program;

void updateWorkspace(Program& p);
void writeSettingsFile(Program& p, std::string_view name);
void readSettingsFile(Program& p, std::string_view name);
