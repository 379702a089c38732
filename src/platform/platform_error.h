// The machine's one way of reporting failure: every operation that fails throws a PlatformError
// with the platform's error number; nothing returns an error code. ProgramEnd ends the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct PlatformError {
  int16_t number;
};

// Thrown to end the program: by quitProgram, by a key script that is used up, and by an error
// that nothing handles (then `message` holds the platform's message and status is 1).
struct ProgramEnd {
  int status = 0;
  std::string message;
};

[[noreturn]] void raiseError(int16_t number);

// The platform's own message for an error number, as it would print it.
std::string_view platformMessage(int16_t number);
