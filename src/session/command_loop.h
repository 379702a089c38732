// The command loop: the five resume points, the polling loop with its key tables, the Esc
// cancel, "Correct(y/n)?", and the way function keys and Enter reach the functions.
#pragma once

#include <functional>

#include "session/session_state.h"

// Runs `first` (the start-up) and then the command loop for the rest of the run; returns only by
// a ProgramEnd thrown from inside.
[[noreturn]] void runSession(Program& p, const std::function<void()>& first);

struct FunctionRow;

// The handler of a function key that has no handler of its own: the common entry, then the
// function that waits for the user (if one waits and the key's function continues others) or the
// key's own function.
[[noreturn]] void functionKeyPressed(Program& p, const FunctionRow& function);
