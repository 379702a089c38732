// From start to the first key: the defaults files, the function keys and their handlers, the
// cursor image, the settings summary and the scale dialogue.
#pragma once

#include <string_view>

struct Program;

// The program's own version, which the start-up screen shows.
constexpr std::string_view programVersion = "2.1";

// Runs the start-up and ends by entering the command loop (it never returns).
[[noreturn]] void startUp(Program& p);
// Asks for the scale; entered at start-up and for a fresh screen. Ends in the command loop.
[[noreturn]] void scaleDialogue(Program& p, bool atStartUp);
