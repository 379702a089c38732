// The settings file beside a screen file and the workspace's: read with the screen, then the
// scale and the grid step in use by the cursor, the page keys and the grid.
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resetHome();
  const std::string image = screenImage();
  writeHomeFile("b/fuzz.scn", image);
  writeHomeFile("b/fuzz.dat", bytesOf(data, size));
  writeHomeFile("b/wrkspc.scn", image);
  writeHomeFile("b/wrkspc.dat", bytesOf(data, size));
  playProgram("n {F10} o fuzz{Enter} y {Right} {PgDn} {F1} g 0{Enter} y {F10} w {Left} {PgUp} {F10} s out{Enter} y");
  return 0;
}
