// The screen by columns. Rows and columns trade places 64 by 64: a square of 64 rows of 64 bits
// is transposed in six rounds of word operations, each round exchanging the halves of smaller
// squares than the one before.
#include "modify/screen_columns.h"

#include <algorithm>

#include "platform/machine.h"

namespace {

constexpr int rowBytes = 80;
constexpr int rowWords = rowBytes / 8;
constexpr int screenRows = 200;

// A block of whole screen rows: the header words, then 80 bytes a row.
std::vector<int16_t> rowsBlock(int16_t lastRow) {
  return std::vector<int16_t>(2 + (lastRow + 1) * rowBytes / 2);
}

uint8_t* rowOf(std::vector<int16_t>& block, int y) {
  return reinterpret_cast<uint8_t*>(block.data()) + 4 + y * rowBytes;
}

// One round: the bit at column c + size of word k and the bit at column c of word k + size change
// places, for the squares of `size` that the mask picks out.
template <int size>
void exchangeQuarters(std::array<uint64_t, 64>& words, uint64_t mask) {
  for (int start = 0; start < 64; start += 2 * size)
    for (int k = start; k < start + size; ++k) {
      const uint64_t moved = (words[k] ^ (words[k + size] >> size)) & mask;
      words[k] ^= moved;
      words[k + size] ^= moved << size;
    }
}

// Bit 63 - j of word i and bit 63 - i of word j change places.
void transpose(std::array<uint64_t, 64>& words) {
  exchangeQuarters<32>(words, 0x00000000FFFFFFFFull);
  exchangeQuarters<16>(words, 0x0000FFFF0000FFFFull);
  exchangeQuarters<8>(words, 0x00FF00FF00FF00FFull);
  exchangeQuarters<4>(words, 0x0F0F0F0F0F0F0F0Full);
  exchangeQuarters<2>(words, 0x3333333333333333ull);
  exchangeQuarters<1>(words, 0x5555555555555555ull);
}

// The rows are laid in last to first, so that after the transposition row y of a column stands at
// bit y, counted from the least significant end.
void rowsToColumns(std::vector<int16_t>& block, ScreenColumns& columns) {
  const int rows = columns.lastRow + 1;
  for (int q = 0; q * 64 < rows; ++q)
    for (int k = 0; k < rowWords; ++k) {
      std::array<uint64_t, 64> words{};
      for (int i = 0; i < 64 && q * 64 + i < rows; ++i)
        words[63 - i] = loadRowWord(rowOf(block, q * 64 + i) + 8 * k);
      transpose(words);
      for (int j = 0; j < 64; ++j) columns.bits[k * 64 + j][q] = words[j];
    }
}

void columnsToRows(const ScreenColumns& columns, std::vector<int16_t>& block) {
  const int rows = columns.lastRow + 1;
  for (int q = 0; q * 64 < rows; ++q)
    for (int k = 0; k < rowWords; ++k) {
      std::array<uint64_t, 64> words{};
      for (int j = 0; j < 64; ++j) words[j] = columns.bits[k * 64 + j][q];
      transpose(words);
      for (int i = 0; i < 64 && q * 64 + i < rows; ++i)
        storeRowWord(rowOf(block, q * 64 + i) + 8 * k, words[63 - i]);
    }
}

// For each n from 0 to 200, the bits of rows 0 to n - 1.
constexpr std::array<ColumnBits, screenRows + 1> rowsBelow = [] {
  std::array<ColumnBits, screenRows + 1> table{};
  for (int n = 0; n <= screenRows; ++n)
    for (int y = 0; y < n; ++y) table[n][y / 64] |= 1ull << (y % 64);
  return table;
}();

// The bits of rows `from` to `from + height - 1`.
ColumnBits rowsMask(int from, int height) {
  ColumnBits mask;
  for (int q = 0; q < 4; ++q) mask[q] = rowsBelow[from + height][q] & ~rowsBelow[from][q];
  return mask;
}

// Row y + n moved to row y.
ColumnBits shiftedDown(const ColumnBits& bits, int n) {
  ColumnBits moved{};
  const int words = n / 64, shift = n % 64;
  for (int q = 0; q + words < 4; ++q) {
    moved[q] = bits[q + words] >> shift;
    if (shift != 0 && q + words + 1 < 4) moved[q] |= bits[q + words + 1] << (64 - shift);
  }
  return moved;
}

// Row y moved to row y + n.
ColumnBits shiftedUp(const ColumnBits& bits, int n) {
  ColumnBits moved{};
  const int words = n / 64, shift = n % 64;
  for (int q = 3; q >= words; --q) {
    moved[q] = bits[q - words] << shift;
    if (shift != 0 && q - words >= 1) moved[q] |= bits[q - words - 1] >> (64 - shift);
  }
  return moved;
}

// The put modes on the four words of one bit of a column.
template <PutMode mode>
void combineColumn(ColumnBits& screen, const ColumnBits& bits, const ColumnBits& mask) {
  for (int q = 0; q < 4; ++q) {
    if constexpr (mode == PutMode::Xor) screen[q] ^= bits[q];
    else if constexpr (mode == PutMode::Or) screen[q] |= bits[q];
    else if constexpr (mode == PutMode::And) screen[q] &= bits[q] | ~mask[q];
    else if constexpr (mode == PutMode::Pset) screen[q] = (screen[q] & ~mask[q]) | bits[q];
    else screen[q] = (screen[q] & ~mask[q]) | (~bits[q] & mask[q]);
  }
}

// The bits of a slice moved from the rows where it was captured to those from `top` on.
ColumnBits movedTo(const ColumnBits& bits, int from, int top) {
  if (top == from) return bits;
  return top > from ? shiftedUp(bits, top - from) : shiftedDown(bits, from - top);
}

}  // namespace

ScreenColumns captureColumns(Machine& m, int16_t lastRow) {
  ScreenColumns columns;
  columns.width = screenWidth(m.display);
  columns.bitsPerPixel = bitsPerPixel(m.display);
  columns.lastRow = lastRow;
  std::vector<int16_t> block = rowsBlock(std::max<int16_t>(lastRow, 0));
  captureBlock(m, 0, 0, static_cast<int16_t>(columns.width - 1), lastRow, block);
  columns.bits.assign(rowBytes * 8, ColumnBits{});
  rowsToColumns(block, columns);
  return columns;
}

void putColumns(Machine& m, const ScreenColumns& columns) {
  std::vector<int16_t> block = rowsBlock(columns.lastRow);
  block[0] = rowBytes * 8;
  block[1] = static_cast<int16_t>(columns.lastRow + 1);
  columnsToRows(columns, block);
  putBlock(m, 0, 0, block, PutMode::Pset);
}

void captureColumn(const ScreenColumns& columns, int16_t x, int16_t from, int16_t to,
                   ColumnSlice& slice) {
  if (x < 0 || x >= columns.width || std::min(from, to) < 0 || std::max(from, to) >= screenRows)
    raiseError(ErrorNumber::illegalFunctionCall);
  slice.top = std::min(from, to);
  slice.height = static_cast<int16_t>(std::abs(to - from) + 1);
  assert(slice.top + slice.height <= columns.lastRow + 1);
  slice.rows = rowsMask(slice.top, slice.height);
  for (int plane = 0; plane < columns.bitsPerPixel; ++plane) {
    const ColumnBits& bits = columns.bits[x * columns.bitsPerPixel + plane];
    for (int q = 0; q < 4; ++q) slice.planes[plane][q] = bits[q] & slice.rows[q];
  }
}

bool columnFits(const ScreenColumns& columns, int16_t x, int16_t top, int16_t height) {
  return x >= 0 && top >= 0 && x < columns.width && top + height <= screenRows;
}

template <PutMode mode>
void putColumnAs(ScreenColumns& columns, int16_t x, int16_t top, const ColumnSlice& slice) {
  ColumnBits* screen = &columns.bits[x * columns.bitsPerPixel];
  if (top == slice.top) {
    for (int plane = 0; plane < columns.bitsPerPixel; ++plane)
      combineColumn<mode>(screen[plane], slice.planes[plane], slice.rows);
    return;
  }
  const ColumnBits mask = movedTo(slice.rows, slice.top, top);
  for (int plane = 0; plane < columns.bitsPerPixel; ++plane)
    combineColumn<mode>(screen[plane], movedTo(slice.planes[plane], slice.top, top), mask);
}

void putColumn(ScreenColumns& columns, int16_t x, int16_t top, const ColumnSlice& slice,
               PutMode mode) {
  if (!columnFits(columns, x, top, slice.height)) raiseError(ErrorNumber::illegalFunctionCall);
  assert(top + slice.height <= columns.lastRow + 1);
  switch (mode) {
    case PutMode::Xor: return putColumnAs<PutMode::Xor>(columns, x, top, slice);
    case PutMode::Pset: return putColumnAs<PutMode::Pset>(columns, x, top, slice);
    case PutMode::Preset: return putColumnAs<PutMode::Preset>(columns, x, top, slice);
    case PutMode::Or: return putColumnAs<PutMode::Or>(columns, x, top, slice);
    case PutMode::And: return putColumnAs<PutMode::And>(columns, x, top, slice);
  }
}
