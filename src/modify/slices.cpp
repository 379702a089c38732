// One-pixel slices of the screen.
#include "modify/slices.h"

#include <algorithm>
#include <cstdlib>

#include "platform/platform_error.h"

namespace {

// The pixels start after two 16-bit header words, the width in bits and the number of rows, so 4
// bytes are skipped.
uint8_t* rowBytes(LineBlock& block) { return reinterpret_cast<uint8_t*>(block.data()) + 4; }
const uint8_t* rowBytes(const LineBlock& block) {
  return reinterpret_cast<const uint8_t*>(block.data()) + 4;
}

}  // namespace

void captureSlice(ScreenRows rows, int16_t y, int16_t from, int16_t to, LineBlock& block) {
  captureBlock(rows.machine, from, y, to, y, block);
}

void putSlice(ScreenRows rows, int16_t y, int16_t from, const LineBlock& block, PutMode mode) {
  putBlock(rows.machine, from, y, block, mode);
}

bool sliceFits(ScreenRows rows, int16_t y, int16_t from, const LineBlock& block) {
  return blockFits(rows.machine, from, y, block);
}

void captureSlice(CopyRows rows, int16_t y, int16_t from, int16_t to, LineBlock& block) {
  const ScreenCopy& copy = rows.copy;
  // The ends may come in either order, and both are checked before the block is written, so a
  // refused capture leaves its old contents.
  if (y < 0 || y >= 200 || std::min(from, to) < 0 || std::max(from, to) >= copy.width)
    raiseError(ErrorNumber::illegalFunctionCall);
  // The width counts bits, not pixels: from 13 to 10 at 2 bits per pixel gives (3 + 1) * 2 = 8.
  block[0] = static_cast<int16_t>((std::abs(to - from) + 1) * copy.bitsPerPixel);
  block[1] = 1;
  extractBits(copy.row(y), std::min(from, to) * copy.bitsPerPixel, rowBytes(block), block[0]);
}

void putSlice(CopyRows rows, int16_t y, int16_t from, const LineBlock& block, PutMode mode) {
  if (!sliceFits(rows, y, from, block)) raiseError(ErrorNumber::illegalFunctionCall);
  combineBits(rows.copy.row(y), from * rows.copy.bitsPerPixel, rowBytes(block), block[0], mode);
}

bool sliceFits(CopyRows rows, int16_t y, int16_t from, const LineBlock& block) {
  // Only `from` is scaled, since block[0] is already in bits. A row is 640 bits in either mode: at
  // 2 bits per pixel an 8-bit slice fits at 316 (632 + 8) but not at 317 (642).
  return block[0] > 0 && block[1] == 1 && from >= 0 && y >= 0 && y < 200 &&
         from * rows.copy.bitsPerPixel + block[0] <= 640;
}

// For columns the fixed coordinate is x, and `from` and `to` are rows.
void captureSlice(ScreenColumns& columns, int16_t x, int16_t from, int16_t to, ColumnSlice& slice) {
  captureColumn(columns, x, from, to, slice);
}

void putSlice(ScreenColumns& columns, int16_t x, int16_t from, const ColumnSlice& slice,
              PutMode mode) {
  putColumn(columns, x, from, slice, mode);
}

bool sliceFits(const ScreenColumns& columns, int16_t x, int16_t from, const ColumnSlice& slice) {
  return columnFits(columns, x, from, slice.height);
}
