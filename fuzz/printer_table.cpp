// A printer table: reviewed, listed, and used for a print of the whole screen.
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetHome();
  writeHomeFile("prntr1.tbl", bytesOf(data, size));
  playProgram("n {F3} r y 1{Enter} s y 1{Enter} n e {F4} Z {Enter} 1{Enter}");
  return 0;
}
