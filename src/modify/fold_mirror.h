// Fold and mirror: reflections of the screen image made of whole one-pixel columns or rows. The
// fold copies the slices on the second point's side of a fold line onto the other side, mirrored;
// the mirror turns the whole drawing area over.
#pragma once

struct Program;

// Started when the second fold point is taken; asks the direction of the fold line.
[[noreturn]] void fold(Program& p);
// Started from the option line; asks the direction of the turn-over.
[[noreturn]] void mirrorScreen(Program& p);

// The reflections themselves, for the answer "v" or "h": the fold through the first fold point
// (anchorX, anchorY) as deep as the second, and the mirror of rows 0 to 191. Any other answer
// leaves the picture as it is.
void foldSlices(Program& p, char answer);
void mirrorSlices(Program& p, char answer);
