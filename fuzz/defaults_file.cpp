// The defaults file: start-up reads it, and the keys then use its prompts, menus and settings.
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetHome();
  writeHomeFile("vesk.dft", bytesOf(data, size));
  playProgram("n {Right*3} {Down*2} {F1} n {F6} t AB{Enter} y {F10} n {F1} h x x x");
  return 0;
}
