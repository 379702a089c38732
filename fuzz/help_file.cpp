// The help file: the help of a menu and the help of the print size, page by page.
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetHome();
  writeHomeFile("vesk.hlp", bytesOf(data, size));
  playProgram("n {F1} h x x x x x x x x n {F4} Z {Enter} h{Enter} x x x x {Enter} 1{Enter}");
  return 0;
}
