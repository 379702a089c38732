// A screen file: opened, taken as the workspace and as a template, and stored again.
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetHome();
  writeHomeFile("b/fuzz.scn", bytesOf(data, size));
  writeHomeFile("b/fuzz.dat", settingsText);
  writeHomeFile("b/wrkspc.scn", bytesOf(data, size));
  writeHomeFile("b/wrkspc.dat", settingsText);
  playProgram("n {F10} o fuzz{Enter} y {Right} {F10} w {Right} {F10} t fuzz{Enter} y {F10} s out{Enter} y");
  return 0;
}
