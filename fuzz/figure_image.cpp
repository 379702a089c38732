// A figure file as a memory image: loaded into the held block and put down twice.
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetHome();
  writeHomeFile("b/fuzz.pic", bytesOf(data, size));
  playProgram("n {F7} o fuzz.pic{Enter} {Enter} {Right*9} {Enter}");
  return 0;
}
