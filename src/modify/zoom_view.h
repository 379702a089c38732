// Zoom and view of the whole picture. Both resample the screen by moving one-pixel rows and
// columns as image blocks. The zoom shrinks the picture toward the top-left corner and centres
// it, or stretches its top-left part over the screen, and the user scale follows an accepted
// zoom; the view foreshortens the picture as if the drawing were tilted away about its top edge
// and turned about its left edge.
#pragma once

struct Program;

// Asks the factor; a reduction leaves the reduced picture as the copy function's held block.
// Ends with its own question, or at once on the copy and title views.
[[noreturn]] void zoomScreen(Program& p);
// Asks the two view angles in degrees; ends at "Correct(y/n)?".
[[noreturn]] void viewScreen(Program& p);

// The moves themselves, without the questions: the zoom by z, a reduction centred or an
// enlargement with its busy message, and the view for the cosines of its two angles.
void zoomSlices(Program& p, float z);
void viewSlices(Program& p, float cH, float cV);
