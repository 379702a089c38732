// The calculation (F5): the area of the current colour inside a marked zone, or the mass of the
// zone from a density for each colour, with the centre of the counted pixels (weighted by the
// densities for the mass). The result and the centre stand on the prompt line in the user's
// units, the cursor moves to the centre, and the centre stays for the command "C".
#pragma once

#include <cstdint>

struct FunctionRow;
struct Program;

extern const FunctionRow calculateRow;

// What one scan of the zone adds up. The sums are kept as offsets from the zone's middle, summed
// in single precision column by column, top to bottom, so a centre comes out as it always has.
struct ZoneSums {
  float pixelCount = 0, sumX = 0, sumY = 0;
  float zoneMidX = 0, zoneMidY = 0;
};

// The sums of the pixels of colour c in the zone from the anchor to the far corner (ordered), as
// the calculation scans them, without its message.
ZoneSums colourSums(Program& p, int16_t c);
