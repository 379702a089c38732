// The drawing in memory: eight strips of 48 pixel rows, of which the screen shows four, and the
// two views of the held figure (page 6) and of the title strip (page 7). Saving the page commits
// the screen to the strips; restoring it throws away what was not saved.
#pragma once

struct Program;

void restorePage(Program& p);
void savePage(Program& p);
void setPageLabel(Program& p);
