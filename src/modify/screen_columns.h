// The screen held by pixel columns, for the modifications that move whole columns. Its rows are
// captured once and turned into words that each hold 64 rows of one column, and put back once,
// so that capturing or placing a column costs a few word operations where on the screen it costs
// a byte in each of its rows.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/display.h"
#include "platform/platform_error.h"

struct Machine;

// One bit of the pixels of a column: row y at bit y % 64 of word y / 64.
using ColumnBits = std::array<uint64_t, 4>;

// A captured column, what a block one pixel wide holds: one ColumnBits for each bit of its
// pixels (the high bit first), its rows left where they were captured, so that a column put back
// at the height it came from needs no shift.
struct ColumnSlice {
  std::array<ColumnBits, 2> planes{};
  ColumnBits rows{};  // the rows it holds
  int16_t top = 0, height = 0;
};

// Rows 0 to lastRow of the screen. Pixel column x is bits[x * bitsPerPixel] and, in the 320-pixel
// mode, bits[x * bitsPerPixel + 1].
struct ScreenColumns {
  int16_t width = 0, bitsPerPixel = 1, lastRow = 0;
  std::vector<ColumnBits> bits;
};

ScreenColumns captureColumns(Machine& m, int16_t lastRow);
void putColumns(Machine& m, const ScreenColumns& columns);

// The screen's own captureBlock and putBlock of a one-pixel column, with the same error 5 off the
// screen; the rows they reach must be held.
void captureColumn(const ScreenColumns& columns, int16_t x, int16_t from, int16_t to,
                   ColumnSlice& slice);
bool columnFits(const ScreenColumns& columns, int16_t x, int16_t top, int16_t height);
void putColumn(ScreenColumns& columns, int16_t x, int16_t top, const ColumnSlice& slice,
               PutMode mode);

// Runs `work` on rows 0 to lastRow by columns and puts them back on the screen, also when the work
// fails half way: what it moved until then stays, as it would have on the screen itself.
template <typename Work>
void workByColumns(Machine& m, int16_t lastRow, Work&& work) {
  ScreenColumns columns = captureColumns(m, lastRow);
  try {
    work(columns);
  } catch (const PlatformError&) {
    putColumns(m, columns);
    throw;
  }
  putColumns(m, columns);
}
