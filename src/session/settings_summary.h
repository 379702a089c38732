// The settings summary that start-up and the error messages show.
#pragma once

struct Program;

// Writes, from the text cursor, an empty line, the four settings a line each, and an empty line.
void showSettings(Program& p);
