// The machine's one way of reporting failure: every operation that fails throws a PlatformError
// with the platform's error number; nothing returns an error code. ProgramEnd ends the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The platform's error numbers that its operations raise.
enum class ErrorNumber : int16_t {
  returnWithoutGosub = 3,
  illegalFunctionCall = 5,
  overflow = 6,
  subscriptOutOfRange = 9,
  divisionByZero = 11,
  deviceTimeout = 24,
  deviceFault = 25,
  outOfPaper = 27,
  badFileNumber = 52,
  fileNotFound = 53,
  badFileMode = 54,
  fileAlreadyOpen = 55,
  deviceIoError = 57,
  diskFull = 61,
  inputPastEnd = 62,
  badFileName = 64,
  tooManyFiles = 67,
  deviceUnavailable = 68,
  diskWriteProtect = 70,
  diskNotReady = 71,
  diskMediaError = 72,
};

struct PlatformError {
  ErrorNumber number;
};

// Thrown to end the program: by quitProgram, by a key script that is used up, and by an error
// that nothing handles (then `message` holds the platform's message and status is 1).
struct ProgramEnd {
  int status = 0;
  std::string message;
};

[[noreturn]] void raiseError(ErrorNumber number);

// The platform's own message for an error number, as it would print it.
std::string_view platformMessage(ErrorNumber number);
