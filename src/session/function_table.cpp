// Looking up the program's functions by their key, their menu row and their cursor actions.
#include "session/function_table.h"

const FunctionRow* functionOfKey(int key) {
  for (const FunctionRow* row : programFunctions())
    if (row->key == key) return row;
  return nullptr;
}

const FunctionRow* functionOfMenuRow(ActiveFunction menuRow) {
  // Rows that set no menuRow hold none, as speedRow does, so searching for none would return such
  // a row.
  if (menuRow == ActiveFunction::none) return nullptr;
  for (const FunctionRow* row : programFunctions())
    if (row->menuRow == menuRow) return row;
  return nullptr;
}

// On null the shared tail of the cursor moves shifts the plain cursor image instead.
const CursorMove* cursorMoveOf(CursorAction action) {
  for (const FunctionRow* row : programFunctions())
    for (const CursorMove& move : row->cursorMoves)
      if (move.action == action) return &move;
  return nullptr;
}

const FunctionRow* waitingFunction(const SessionState& s) {
  const FunctionRow* row = functionOfMenuRow(s.activeFunction);
  // Null both when nothing waits and when the active function is not continuable.
  return row && row->continuable ? row : nullptr;
}
