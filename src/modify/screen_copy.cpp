// The screen captured whole.
#include "modify/screen_copy.h"

#include "platform/display.h"
#include "platform/machine.h"

namespace {

constexpr int screenRows = 200;

}  // namespace

ScreenCopy captureScreen(Machine& m) {
  ScreenCopy copy;
  copy.width = screenWidth(m.display);
  copy.bitsPerPixel = bitsPerPixel(m.display);
  // The corners are inclusive, hence width - 1 and row 199. Two header words plus 200 rows of 80
  // bytes make 8002 words, exactly blockWords.
  captureBlock(m, 0, 0, static_cast<int16_t>(copy.width - 1), screenRows - 1, copy.block());
  return copy;
}

void putScreen(Machine& m, const ScreenCopy& copy) {
  putBlock(m, 0, 0, copy.block(), PutMode::Pset);
}
