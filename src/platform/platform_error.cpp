// Error numbers and the platform's messages for them.
#include "platform/platform_error.h"

#include <array>

namespace {

// Failures travel as a thrown PlatformError that carries nothing but its number. The wording is
// looked up separately, by a linear search through a constant table of number and message pairs,
// so code that catches an error can act on the number without touching any text.
struct ErrorText {
  ErrorNumber number;
  std::string_view message;
};

// The search compares numbers, so the order of rows is free; if a number appeared twice, the first
// row would win.
constexpr std::array errorTexts{
    ErrorText{ErrorNumber::returnWithoutGosub, "RETURN without GOSUB"},
    ErrorText{ErrorNumber::illegalFunctionCall, "Illegal function call"},
    ErrorText{ErrorNumber::overflow, "Overflow"},
    ErrorText{ErrorNumber::subscriptOutOfRange, "Subscript out of range"},
    ErrorText{ErrorNumber::divisionByZero, "Division by zero"},
    ErrorText{ErrorNumber::deviceTimeout, "Device Timeout"},
    ErrorText{ErrorNumber::deviceFault, "Device Fault"},
    ErrorText{ErrorNumber::outOfPaper, "Out of Paper"},
    ErrorText{ErrorNumber::badFileNumber, "Bad file number"},
    ErrorText{ErrorNumber::fileNotFound, "File not found"},
    ErrorText{ErrorNumber::badFileMode, "Bad file mode"},
    ErrorText{ErrorNumber::fileAlreadyOpen, "File already open"},
    ErrorText{ErrorNumber::deviceIoError, "Device I/O Error"},
    ErrorText{ErrorNumber::diskFull, "Disk full"},
    ErrorText{ErrorNumber::inputPastEnd, "Input past end"},
    ErrorText{ErrorNumber::badFileName, "Bad file name"},
    ErrorText{ErrorNumber::tooManyFiles, "Too many files"},
    ErrorText{ErrorNumber::deviceUnavailable, "Device Unavailable"},
    ErrorText{ErrorNumber::diskWriteProtect, "Disk Write Protect"},
    ErrorText{ErrorNumber::diskNotReady, "Disk not Ready"},
    ErrorText{ErrorNumber::diskMediaError, "Disk Media Error"},
};

}  // namespace

void raiseError(ErrorNumber number) { throw PlatformError{number}; }

// The view points at a string literal and stays valid for the whole run: number 53 yields "File
// not found".
std::string_view platformMessage(ErrorNumber number) {
  for (const ErrorText& text : errorTexts)
    if (text.number == number) return text.message;
  // Reached by a number without a row, such as 99 cast to ErrorNumber.
  return "Unprintable error";
}
