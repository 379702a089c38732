// The colour indicator: swatches of colours 1 to 3 in text columns 30, 32 and 34 of row 25, and
// the current colour's digit in column 29 + 2 x colour, left of swatch 1 for colour 0 and right
// of its swatch for the others. F8 stays live inside functions and returns to the step it
// interrupted.
#include "session/colour.h"

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "session/function_table.h"
#include "session/session_state.h"

namespace {

int16_t digitColumn(const SessionState& s) { return static_cast<int16_t>(29 + 2 * s.currentColour); }

}  // namespace

void colourKey(Program& p) {
  SessionState& s = p.state;
  locateText(p.machine, 25, digitColumn(s));
  printText(p.machine, " ");
  ++s.currentColour;
  if (s.currentColour > 3 || (s.currentColour > 1 && s.screenMode == 2)) s.currentColour = 0;
  showColours(p);
}

// The pen is left at the cursor, so that drawing that goes on from the last point starts there.
void showColours(Program& p) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  fillBox(m, 232, 192, 239, 199, 1);
  fillBox(m, 248, 192, 255, 199, 2);
  fillBox(m, 264, 192, 271, 199, 3);
  locateText(m, 25, digitColumn(s));
  printFormatted(m, "#", s.currentColour);
  setGraphicsCursor(m, s.cursorX, static_cast<int16_t>(integerPart(s.cursorY)));
}

const FunctionRow colourRow{.key = 8, .label = "color", .keyHandler = colourKey};
