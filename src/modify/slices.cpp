// One-pixel slices of the screen.
#include "modify/slices.h"

void captureSlice(ScreenRows rows, int16_t y, int16_t from, int16_t to, LineBlock& block) {
  captureBlock(rows.machine, from, y, to, y, block);
}

void putSlice(ScreenRows rows, int16_t y, int16_t from, const LineBlock& block, PutMode mode) {
  putBlock(rows.machine, from, y, block, mode);
}

bool sliceFits(ScreenRows rows, int16_t y, int16_t from, const LineBlock& block) {
  return blockFits(rows.machine, from, y, block);
}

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
