// The drawing colour: F8 steps it through the colours of the screen mode, and the indicator on
// row 25 shows the three colours with the number of the current one beside its swatch.
#pragma once

struct Program;

struct FunctionRow;

void colourKey(Program& p);
void showColours(Program& p);

extern const FunctionRow colourRow;
