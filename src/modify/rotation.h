// Turning and scaling a figure. The pixels of one colour (or of colours 1 to 3) inside the marked
// rectangle are recorded in a pixel list in the upper words of figureBlock, then drawn turned about
// the pivot in steps, or moved toward or away from it. The list stays after the operation, so
// that "a" turns the same figure again with other values.
#pragma once

struct Program;

// The four operations of the modification menu; each ends at the confirmation.
[[noreturn]] void turnSetup(Program& p);
[[noreturn]] void repeatTurn(Program& p);
[[noreturn]] void quarterTurn(Program& p);
[[noreturn]] void scaleSetup(Program& p);

// Their three stages, over the fields as the set-ups leave them.
// Records the figure in the rectangle from the anchor to the far corner, erasing it unless
// removeOld is false; a list that needs the held block's words takes the block as lost.
void scanFigure(Program& p, bool removeOld);
// Draws copies turned by 1, 2, ... times angleStep (radians) up to rotationSteps; Esc stops it
// between two copies.
void drawTurn(Program& p, float angleStep);
// Draws one copy with its distances from the pivot divided by factor.
void drawScaled(Program& p, float factor);
