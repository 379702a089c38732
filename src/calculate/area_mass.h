// The calculation (F5): the area of the current colour inside a marked zone, or the mass of the
// zone from a density for each colour, with the centre of the counted pixels (weighted by the
// densities for the mass). The result and the centre stand on the prompt line in the user's
// units, the cursor moves to the centre, and the centre stays for the command "C".
#pragma once

struct FunctionRow;

extern const FunctionRow calculateRow;
