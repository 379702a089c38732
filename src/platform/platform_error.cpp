// Error numbers and the platform's messages for them.
#include "platform/platform_error.h"

#include <array>

namespace {

struct ErrorText {
  int16_t number;
  std::string_view message;
};

constexpr std::array errorTexts{
    ErrorText{3, "RETURN without GOSUB"},  ErrorText{5, "Illegal function call"},
    ErrorText{6, "Overflow"},              ErrorText{9, "Subscript out of range"},
    ErrorText{11, "Division by zero"},     ErrorText{24, "Device Timeout"},
    ErrorText{25, "Device Fault"},         ErrorText{27, "Out of Paper"},
    ErrorText{52, "Bad file number"},      ErrorText{53, "File not found"},
    ErrorText{54, "Bad file mode"},        ErrorText{55, "File already open"},
    ErrorText{57, "Device I/O Error"},     ErrorText{61, "Disk full"},
    ErrorText{62, "Input past end"},       ErrorText{64, "Bad file name"},
    ErrorText{67, "Too many files"},       ErrorText{68, "Device Unavailable"},
    ErrorText{70, "Disk Write Protect"},   ErrorText{71, "Disk not Ready"},
    ErrorText{72, "Disk Media Error"},
};

}  // namespace

void raiseError(int16_t number) { throw PlatformError{number}; }

std::string_view platformMessage(int16_t number) {
  for (const ErrorText& text : errorTexts)
    if (text.number == number) return text.message;
  return "Unprintable error";
}
