// The text function (F6): a line typed straight into the drawing, in the character cells nearest
// the cursor, kept or taken away again at "Correct(y/n)?".
#pragma once

struct FunctionRow;

extern const FunctionRow textRow;
