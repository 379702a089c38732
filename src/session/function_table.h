// The table of the program's functions. Each function owns one row in its own unit: the key that
// starts it, its label on the key line, its menu row, its body, what it does with a cursor move
// while it drags something, and what Esc resets of its fields. The session reads the table and
// knows no function by name; the program puts the table together from the functions' rows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "session/session_state.h"

struct CursorMove {
  CursorAction action;
  void (*move)(Program&);  // draws what the cursor drags at newCursorX, newCursorY; may refuse
};

struct FunctionRow {
  int16_t key = 0;                // the function key, 1 to 10
  std::string_view label;         // shown after the key's number on the key line
  ActiveFunction menuRow = ActiveFunction::none;  // none for keys that act at once
  // A function that waits for the user is continued by the next function key or Enter; the files
  // menu is never continued and never continues another.
  bool continuable = false;
  // A key that acts at once and returns to the step it interrupted (F8, F9). Without one, the key
  // runs the common entry of the function keys and then the body.
  void (*keyHandler)(Program&) = nullptr;
  void (*body)(Program&) = nullptr;  // starts the function afresh or continues it where it waits
  std::span<const CursorMove> cursorMoves{};
  void (*cancel)(SessionState&) = nullptr;  // what Esc resets of the function's fields
};

// The program's functions; defined where the program is put together.
std::span<const FunctionRow* const> programFunctions();

const FunctionRow* functionOfKey(int key);
const FunctionRow* functionOfMenuRow(ActiveFunction row);
const CursorMove* cursorMoveOf(CursorAction action);

// The function that waits for the user and that a key press or Enter continues, if any.
const FunctionRow* waitingFunction(const SessionState& s);
