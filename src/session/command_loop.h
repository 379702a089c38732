// The command loop: the five resume points, the polling loop with its key tables, the Esc
// cancel, "Correct(y/n)?", and the way function keys and Enter reach the functions.
#pragma once

#include <functional>

#include "session/session_state.h"

// Runs `first` (the start-up) and then the command loop for the rest of the run; returns only by
// a ProgramEnd thrown from inside.
[[noreturn]] void runSession(Program& p, const std::function<void()>& first);

// The handler of F1, F3..F7 for the function of menu row `row`: the common entry, then the
// function in progress (if one waits for the user) or this key's own function.
[[noreturn]] void functionKeyPressed(Program& p, int row);
[[noreturn]] void filesKeyPressed(Program& p);
