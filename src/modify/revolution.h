// The revolution: a flat half profile turned into the outline of a solid of revolution. Each
// one-pixel slice of the profile at distance r from the axis is copied to the places that a point
// of it takes on an ellipse of half-axes r and r x sin(dip), seen from above at the dip angle.
#pragma once

struct Program;

// Started when the rectangle around the profile is complete; asks the segments, the axis and the
// dip angle.
[[noreturn]] void revolve(Program& p);

// The copies themselves, about the axis through the pivot (a column, or a row for a horizontal
// axis), for the ordered rectangle of the marks. The whole-degree step of `segments` must not be 0.
void revolveSlices(Program& p, float segments, bool horizontalAxis, float dip);
