// A figure file saved as a BASIC subroutine, which loading reads as the text form.
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetHome();
  writeHomeFile("b/fuzz.bas", bytesOf(data, size));
  playProgram("n {F7} o fuzz.bas{Enter} {Enter} {Right*9} {Enter}");
  return 0;
}
