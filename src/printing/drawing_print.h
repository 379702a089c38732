// The drawing print (F4): the whole screen or a marked zone printed on the current printer as
// characters, one symbol for each colour, turned a quarter turn anticlockwise, in a size that
// combines one of the printer's three pitches with a whole enlargement, in bands of a page each.
// Its option line also leads to the screen print.
#pragma once

#include <cstdint>

struct FunctionRow;
struct PrintFields;

extern const FunctionRow printRow;

// Splits the size number into the pitch index (1..3) and the repeat factor.
void decodeSize(PrintFields& print, int16_t sizeNumber);

// N, the screen rows a band is built on, for the decoded size on a printer of the given width.
int16_t bandRowsOf(const PrintFields& print, int16_t screenMode);
