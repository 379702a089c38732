// The default printer: start-up reads its number, and the whole screen is printed on it.
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetHome();
  writeHomeFile("mergf.dft", bytesOf(data, size));
  playProgram("n {F4} Z {Enter} 1{Enter}");
  return 0;
}
