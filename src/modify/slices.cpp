// One-pixel slices of the screen.
#include "modify/slices.h"

// The slice kind only decides which coordinate `at` fixes: at 5, from 0 to 191 is (5,0)-(5,191)
// for a column, (0,5)-(191,5) for a row.
void captureSlice(Machine& m, Slice slice, int16_t at, int16_t from, int16_t to,
                  std::span<int16_t> block) {
  if (slice == Slice::column) captureBlock(m, at, from, at, to, block);
  else captureBlock(m, from, at, to, at, block);
}

// Takes no end position, and `slice` only orders x and y, so it must be the kind the block was
// captured with.
void putSlice(Machine& m, Slice slice, int16_t at, int16_t from, std::span<const int16_t> block,
              PutMode mode) {
  if (slice == Slice::column) putBlock(m, at, from, block, mode);
  else putBlock(m, from, at, block, mode);
}
