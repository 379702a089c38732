// The help file: the help of a menu and the help of the print size, two pages of each.
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetHome();
  writeHomeFile("vesk.hlp", bytesOf(data, size));
  playProgram("n {F1} h x x n {F4} Z {Enter} h{Enter} x x");
  return 0;
}
