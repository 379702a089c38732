// The emulated colour graphics adapter. Every graphics operation works on the 16 384 bytes of
// video memory in the adapter's layout; text in the graphics modes is drawn into the same memory,
// so text and drawing overwrite each other exactly as they did on the real screen.
#include "platform/display.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "platform/basic_numbers.h"
#include "platform/font.h"
#include "platform/machine.h"
#include "platform/platform_error.h"

namespace {

// Both graphics modes share these: 320 pixels of two bits and 640 pixels of one bit each fill 80
// bytes, so byte arithmetic on rows need not look at the mode.
constexpr int screenHeight = 200;
constexpr int rowBytes = 80;

// Steps the change counter. Functions that alter what is displayed end with it, while moving the
// pen or the text cursor alone does not count.
void touch(Display& display) { ++display.changes; }

void requireGraphics(const Display& display) {
  if (display.mode == 0) raiseError(ErrorNumber::illegalFunctionCall);
}

// A colour number as the mode stores it; anything outside 0..3 is refused.
uint8_t pixelValue(const Display& display, int16_t colour) {
  // The range is checked before the value is folded, so mode 2 accepts 2 and 3 too and keeps their
  // low bit: 2 draws as 0 and 3 as 1.
  if (colour < 0 || colour > 3) raiseError(ErrorNumber::illegalFunctionCall);
  return display.mode == 2 ? colour & 1 : colour;
}

// Takes int so that callers can test sums and 16-bit arguments without wrapping.
bool onScreen(const Display& display, int x, int y) {
  return x >= 0 && x < screenWidth(display) && y >= 0 && y < screenHeight;
}

int16_t clampX(const Display& display, int x) {
  return static_cast<int16_t>(std::clamp(x, 0, screenWidth(display) - 1));
}

int16_t clampY(int y) { return static_cast<int16_t>(std::clamp(y, 0, screenHeight - 1)); }

// Pixels are packed from the high bits down. In mode 1, x = 5 starts at bit 10: byte 1 of the row,
// shift 8 - 2 - 2 = 4, mask 0x30. Nothing is range-checked here, so callers clamp or test the
// coordinates first, and `value` must already fit the pixel width, or it would spill into the
// neighbours.
void writePixel(Display& display, int x, int y, uint8_t value) {
  const int bits = bitsPerPixel(display);
  const int bit = x * bits;
  const int shift = 8 - bits - bit % 8;
  const uint8_t mask = static_cast<uint8_t>(((1 << bits) - 1) << shift);
  uint8_t& byte = display.memory[rowOffset(y) + bit / 8];
  byte = static_cast<uint8_t>((byte & ~mask) | (value << shift));
}

uint8_t readPixel(const Display& display, int x, int y) {
  const int bits = bitsPerPixel(display);
  const int bit = x * bits;
  const int shift = 8 - bits - bit % 8;
  return (display.memory[rowOffset(y) + bit / 8] >> shift) & ((1 << bits) - 1);
}

// Both ends are included; with x1 greater than x2 nothing is drawn.
void fillSpan(Display& display, int x1, int x2, int y, uint8_t value) {
  for (int x = x1; x <= x2; ++x) writePixel(display, x, y, value);
}

// Combines `bits` into the screen byte under `mask` the way the put mode says.
void combineByte(uint8_t& screen, uint8_t bits, uint8_t mask, PutMode mode) {
  // Clearing the bits outside the mask first makes Xor and Or leave the neighbouring pixels alone
  // without further care.
  bits &= mask;
  switch (mode) {
    case PutMode::Xor: screen ^= bits; break;
    case PutMode::Or: screen |= bits; break;
    // Ones are put in outside the mask, because And with the zeros left there would wipe the
    // neighbouring pixels.
    case PutMode::And: screen &= static_cast<uint8_t>(bits | ~mask); break;
    case PutMode::Pset: screen = static_cast<uint8_t>((screen & ~mask) | bits); break;
    case PutMode::Preset: screen = static_cast<uint8_t>((screen & ~mask) | (~bits & mask)); break;
  }
}

// The put modes on whole words, where no mask is needed.
template <PutMode mode, typename Word>
Word combined(Word screen, Word bits) {
  if constexpr (mode == PutMode::Xor) return static_cast<Word>(screen ^ bits);
  else if constexpr (mode == PutMode::Or) return static_cast<Word>(screen | bits);
  else if constexpr (mode == PutMode::And) return static_cast<Word>(screen & bits);
  else if constexpr (mode == PutMode::Pset) return bits;
  else return static_cast<Word>(~bits);
}

// Sixteen bytes combined at once: the widest word that every host handles in one go.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

// Whole bytes, sixteen at a time: page strips, whole screens and most captures are put this way,
// so the mode is chosen once for the row and not for each byte.
template <PutMode mode>
[[gnu::always_inline]] inline void combineWholeBytesAs(uint8_t* target, const uint8_t* source,
                                                       int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    Bytes16 screen, bits;
    std::memcpy(&screen, target + i, 16);
    std::memcpy(&bits, source + i, 16);
    screen = combined<mode>(screen, bits);
    std::memcpy(target + i, &screen, 16);
  }
  for (; i < count; ++i) target[i] = combined<mode>(target[i], source[i]);
}

// Word `i` (a byte index) of a row of `size` bytes: the bytes past the row count as 0.
uint64_t rowWordOf(const uint8_t* row, int size, int i) {
  if (i + 8 <= size) return loadRowWord(row + i);
  uint64_t word = 0;
  for (int k = 0; i + k < size; ++k) word |= static_cast<uint64_t>(row[i + k]) << (56 - 8 * k);
  return word;
}

// Bits `low` to `high` - 1 of a row word, counted from its most significant end (low below 64).
uint64_t wordBits(int low, int high) {
  return (high >= 64 ? ~0ull : ~(~0ull >> high)) & (~0ull >> low);
}

// Lays `widthBits` bits of a block row over a screen row from bit `bitOffset` on, where the row
// does not start on a byte boundary: each screen word takes the row's bits moved by the same
// amount, the first under a mask that keeps the screen's bits before the row. The word that holds
// the row's last byte is combined byte by byte, so that nothing past the row is touched.
template <PutMode mode>
void combineRowAs(uint8_t* screenRow, int bitOffset, const uint8_t* source, int widthBits) {
  const int shift = bitOffset % 8, size = (widthBits + 7) / 8;
  const int endBit = shift + widthBits, count = (endBit + 7) / 8;
  uint8_t* target = screenRow + bitOffset / 8;
  uint64_t previous = 0, mask = ~0ull >> shift;
  int i = 0;
  for (; i + 8 < count; i += 8, mask = ~0ull) {
    const uint64_t word = loadRowWord(source + i);
    const uint64_t bits = word >> shift | previous << (64 - shift);
    previous = word;
    const uint64_t screen = loadRowWord(target + i);
    storeRowWord(target + i, (screen & ~mask) | (combined<mode>(screen, bits) & mask));
  }
  const uint64_t bits = rowWordOf(source, size, i) >> shift | previous << (64 - shift);
  mask &= wordBits(0, endBit - 8 * i);
  for (int k = 0; i + k < count; ++k)
    combineByte(target[i + k], static_cast<uint8_t>(bits >> (56 - 8 * k)),
                static_cast<uint8_t>(mask >> (56 - 8 * k)), mode);
}

// Copies `widthBits` bits of a screen row from bit `bitOffset` into a block row; the spare low
// bits of the last byte come out zero.
void extractRow(const uint8_t* screenRow, int bitOffset, uint8_t* target, int widthBits) {
  const int shift = bitOffset % 8;
  const int count = (widthBits + 7) / 8;
  const uint8_t* source = screenRow + bitOffset / 8;
  const int available = rowBytes - bitOffset / 8;
  if (shift == 0) {
    std::memcpy(target, source, count);
  } else {
    for (int i = 0; i < count; i += 8) {
      const uint64_t word = rowWordOf(source, available, i) << shift |
                            rowWordOf(source, available, i + 8) >> (64 - shift);
      if (i + 8 <= count) storeRowWord(target + i, word);
      else
        for (int k = 0; i + k < count; ++k)
          target[i + k] = static_cast<uint8_t>(word >> (56 - 8 * k));
    }
  }
  if (widthBits % 8 != 0) target[count - 1] &= static_cast<uint8_t>(0xFF00 >> (widthBits % 8));
}

// rowOffset for the rows of the screen, which are never negative.
unsigned screenRowOffset(unsigned y) { return (y & 1) * 8192 + (y >> 1) * 80; }

// The rows of a block as a put lays them on the screen.
struct BlockRows {
  int bitOffset, top;
  const uint8_t* rows;
  int rowStride, widthBits, height;
};

// A block row of at most eight bits lies in one screen byte or straddles two. The rows of a
// one-pixel column go this way, and the reflections, the revolution and the zoom move columns by
// the hundred.
template <PutMode mode>
void putNarrowRowAs(uint8_t* row, int bitOffset, const uint8_t* source, int widthBits) {
  const int shift = bitOffset % 8;
  const auto mask = static_cast<uint8_t>(0xFF00 >> widthBits);
  uint8_t* target = row + bitOffset / 8;
  combineByte(target[0], static_cast<uint8_t>(source[0] >> shift),
              static_cast<uint8_t>(mask >> shift), mode);
  if (const auto spill = static_cast<uint8_t>(mask << (8 - shift)); spill != 0)
    combineByte(target[1], static_cast<uint8_t>(source[0] << (8 - shift)), spill, mode);
}

// Rows that start on a byte boundary: whole bytes, all but a last byte that a row only partly
// covers. Page strips, whole screens and most captures are put this way.
template <PutMode mode>
void putAlignedRowAs(uint8_t* row, int bitOffset, const uint8_t* source, int widthBits) {
  const int whole = widthBits / 8;
  uint8_t* target = row + bitOffset / 8;
  combineWholeBytesAs<mode>(target, source, whole);
  if (widthBits % 8 != 0)
    combineByte(target[whole], source[whole], static_cast<uint8_t>(0xFF00 >> (widthBits % 8)),
                mode);
}

template <PutMode mode>
void putRowAs(uint8_t* row, int bitOffset, const uint8_t* source, int widthBits) {
  if (widthBits <= 8) putNarrowRowAs<mode>(row, bitOffset, source, widthBits);
  else if (bitOffset % 8 == 0) putAlignedRowAs<mode>(row, bitOffset, source, widthBits);
  else combineRowAs<mode>(row, bitOffset, source, widthBits);
}

template <PutMode mode>
void putRowsAs(Display& display, const BlockRows& block) {
  for (int r = 0; r < block.height; ++r)
    putRowAs<mode>(&display.memory[screenRowOffset(block.top + r)], block.bitOffset,
                   block.rows + r * block.rowStride, block.widthBits);
}

// The combine mode is chosen once for the whole block, not for each row.
void putRows(Display& display, const BlockRows& block, PutMode mode) {
  switch (mode) {
    case PutMode::Xor: return putRowsAs<PutMode::Xor>(display, block);
    case PutMode::Pset: return putRowsAs<PutMode::Pset>(display, block);
    case PutMode::Preset: return putRowsAs<PutMode::Preset>(display, block);
    case PutMode::Or: return putRowsAs<PutMode::Or>(display, block);
    case PutMode::And: return putRowsAs<PutMode::And>(display, block);
  }
}

void extractNarrowRows(const Display& display, int bitOffset, int top, uint8_t* rows,
                       int widthBits, int height) {
  const int shift = bitOffset % 8, byte = bitOffset / 8;
  const bool spills = shift + widthBits > 8;
  const auto mask = static_cast<uint8_t>(0xFF00 >> widthBits);
  for (int r = 0; r < height; ++r) {
    const uint8_t* source = &display.memory[screenRowOffset(top + r) + byte];
    int value = source[0] << shift;
    if (spills) value |= source[1] >> (8 - shift);
    rows[r] = static_cast<uint8_t>(value & mask);
  }
}

// Whether a block part of that size, its top-left pixel at (x, y), lies wholly on the screen.
bool partFits(const Display& display, int x, int y, int widthBits, int height) {
  return widthBits > 0 && height > 0 && x >= 0 && y >= 0 &&
         x * bitsPerPixel(display) + widthBits <= rowBytes * 8 && y + height <= screenHeight;
}

const uint8_t* blockBytes(std::span<const int16_t> block) {
  return reinterpret_cast<const uint8_t*>(block.data());
}

// --- text cells ---

// Every glyph row widened for mode 1, each font bit a two-bit pixel of colour 3: a cell is
// drawn with one look-up a row, where widening bit by bit took more than the rest of the cell.
constexpr std::array<uint16_t, 256> widenedRows = [] {
  std::array<uint16_t, 256> rows{};
  for (int bits = 0; bits < 256; ++bits)
    for (int i = 7; i >= 0; --i)
      rows[bits] = static_cast<uint16_t>(rows[bits] << 2 | ((bits >> i) & 1) * 3);
  return rows;
}();

// A cell's eight pixel rows lie in pairs, the even row of each pair in the first half of video
// memory and the odd one in the second, a row of bytes below the pair before.
void drawCell(Machine& m, int row, int column, uint8_t code) {
  Display& display = m.display;
  if (display.mode == 0) {
    display.textBuffer[(row - 1) * textBufferColumns + column - 1] = code;
    return;
  }
  const Glyph& glyph = fontGlyph(code);
  const int bytes = bitsPerPixel(display);
  uint8_t* even = &display.memory[rowOffset((row - 1) * 8) + (column - 1) * bytes];
  for (int pair = 0; pair < 4; ++pair, even += rowBytes) {
    uint8_t* odd = even + 8192;
    if (bytes == 1) {
      even[0] = glyph[2 * pair];
      odd[0] = glyph[2 * pair + 1];
      continue;
    }
    const uint16_t top = widenedRows[glyph[2 * pair]], bottom = widenedRows[glyph[2 * pair + 1]];
    even[0] = static_cast<uint8_t>(top >> 8);
    even[1] = static_cast<uint8_t>(top);
    odd[0] = static_cast<uint8_t>(bottom >> 8);
    odd[1] = static_cast<uint8_t>(bottom);
  }
}

// Moves the first `scrollingRows` text rows up by one and blanks the last of them; anything below
// that area stays in place. The text cursor is not moved.
void scrollText(Display& display) {
  if (display.mode == 0) {
    auto& buffer = display.textBuffer;
    // Source and destination overlap by all but one row, which memmove allows and memcpy would
    // not.
    std::memmove(buffer.data(), buffer.data() + textBufferColumns,
                 textBufferColumns * (scrollingRows - 1));
    std::fill_n(buffer.data() + textBufferColumns * (scrollingRows - 1), textBufferColumns, 0);
    return;
  }
  const int lastPixelRow = scrollingRows * 8;
  // Going from top to bottom reads each row before it is overwritten. Rows y and y + 8 have the
  // same parity, so they lie in the same half of memory, 4 * 80 = 320 bytes apart, and the 80-byte
  // copies do not overlap.
  for (int y = 0; y + 8 < lastPixelRow; ++y)
    std::memcpy(&display.memory[rowOffset(y)], &display.memory[rowOffset(y + 8)], rowBytes);
  for (int y = lastPixelRow - 8; y < lastPixelRow; ++y)
    std::memset(&display.memory[rowOffset(y)], 0, rowBytes);
}

// Packs the eight rows into 64 bits without loss, so two glyphs have equal keys exactly when their
// pixels match.
uint64_t glyphKey(const Glyph& glyph) {
  uint64_t key = 0;
  for (uint8_t row : glyph) key = (key << 8) | row;
  return key;
}

// Built from the font at the first call and kept from then on; cellCharacter uses it to turn
// pixels back into codes.
const std::unordered_map<uint64_t, uint8_t>& glyphCodes() {
  static const auto codes = [] {
    std::unordered_map<uint64_t, uint8_t> table;
    // Counting down lets the lowest code win when several codes share one picture. Code 0 is left
    // out because cellCharacter returns 0 for a cell it cannot recognise.
    for (int code = 255; code >= 1; --code) table[glyphKey(fontGlyph(code))] = code;
    // Set after the loop so that an empty cell reads as a space even if other codes have blank
    // glyphs.
    table[0] = ' ';
    return table;
  }();
  return codes;
}

// The cell as font rows, or false when it holds a pixel that is neither colour 0 nor text colour.
bool readCellRows(const Display& display, int row, int column, Glyph& rows) {
  for (int i = 0; i < 8; ++i) {
    const int offset = rowOffset((row - 1) * 8 + i);
    if (display.mode == 2) {
      rows[i] = display.memory[offset + column - 1];
      continue;
    }
    const uint16_t wide = static_cast<uint16_t>(display.memory[offset + (column - 1) * 2] << 8 |
                                                display.memory[offset + (column - 1) * 2 + 1]);
    uint8_t bits = 0;
    for (int p = 7; p >= 0; --p) {
      const int pixel = (wide >> (p * 2)) & 3;
      if (pixel != 0 && pixel != 3) return false;
      bits = static_cast<uint8_t>((bits << 1) | (pixel == 3));
    }
    rows[i] = bits;
  }
  return true;
}

}  // namespace

// Mode 0 falls in with mode 2 in these four functions, so text mode has a nominal width of 640,
// which clearDisplay uses to place the pen.
int16_t screenWidth(const Display& display) { return display.mode == 1 ? 320 : 640; }
int16_t bitsPerPixel(const Display& display) { return display.mode == 1 ? 2 : 1; }
int16_t textColumns(const Display& display) { return display.mode == 1 ? 40 : 80; }
int16_t textColour(const Display& display) { return display.mode == 1 ? 3 : 1; }

// The register values of the adapter's own modes: 80-column colour text, 320-pixel colour
// graphics with colour burst, and 640-pixel graphics.
void setScreenMode(Machine& m, int16_t mode) {
  static constexpr uint8_t registerOfMode[] = {0x29, 0x0A, 0x1E};
  // This check must precede the table lookup, and it leaves the current mode untouched when the
  // number is refused.
  if (mode < 0 || mode > 2) raiseError(ErrorNumber::illegalFunctionCall);
  m.display.mode = mode;
  m.display.modeControl = registerOfMode[mode];
  m.display.textCursorShown = true;
  // Comes after the mode is stored, since the pen's starting point depends on the new width: x is
  // 160 in mode 1 and 320 otherwise.
  clearDisplay(m);
}

// Empties both the video memory and the text buffer whatever the mode, and returns text to the top
// left and the pen to the centre. Background, mode register and cursor visibility are kept.
void clearDisplay(Machine& m) {
  Display& display = m.display;
  display.memory.fill(0);
  display.textBuffer.fill(0);
  display.textRow = 1;
  display.textColumn = 1;
  display.penX = static_cast<int16_t>(screenWidth(display) / 2);
  display.penY = screenHeight / 2;
  ++display.clears;
  touch(display);
}

// A dump shorter than video memory leaves the remaining bytes as they were, and a longer one is
// cut off. It counts as a clear as well as a change, but the pen and the text position stay.
void replaceVideoMemory(Machine& m, std::span<const uint8_t> dump) {
  Display& display = m.display;
  std::copy_n(dump.begin(), std::min(dump.size(), display.memory.size()), display.memory.begin());
  ++display.clears;
  touch(display);
}

void setBackground(Machine& m, int16_t colour) {
  if (colour < 0 || colour > 15) raiseError(ErrorNumber::illegalFunctionCall);
  m.display.background = colour;
  touch(m.display);
}

void setModeControl(Machine& m, uint8_t value) {
  m.display.modeControl = value;
  touch(m.display);
}

// Positions off the screen are pulled to the nearest edge, so the stored pen is a valid pixel of
// the current mode.
void setGraphicsCursor(Machine& m, int16_t x, int16_t y) {
  m.display.penX = clampX(m.display, x);
  m.display.penY = clampY(y);
}

void setPixel(Machine& m, int16_t x, int16_t y, int16_t colour) {
  Display& display = m.display;
  requireGraphics(display);
  const uint8_t value = pixelValue(display, colour);
  if (onScreen(display, x, y)) {
    writePixel(display, x, y, value);
    touch(display);
  }
  // The pen follows even when the pixel was off the screen and nothing was drawn.
  setGraphicsCursor(m, x, y);
}

int16_t getPixel(const Machine& m, int16_t x, int16_t y) {
  requireGraphics(m.display);
  // -1 cannot be confused with a colour, as pixels read as 0 to 3. Reading does not move the pen.
  if (!onScreen(m.display, x, y)) return -1;
  return readPixel(m.display, x, y);
}

void drawBox(Machine& m, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  Display& display = m.display;
  requireGraphics(display);
  const uint8_t value = pixelValue(display, colour);
  // Corners may come in any order. Sides beyond the screen are moved to its edge, not cut away: in
  // mode 1 a box from x = 300 to 400 gets its right side at 319.
  const int left = clampX(display, std::min(x1, x2)), right = clampX(display, std::max(x1, x2));
  const int top = clampY(std::min(y1, y2)), bottom = clampY(std::max(y1, y2));
  fillSpan(display, left, right, top, value);
  fillSpan(display, left, right, bottom, value);
  for (int y = top; y <= bottom; ++y) {
    writePixel(display, left, y, value);
    writePixel(display, right, y, value);
  }
  // The pen goes to the second corner as given, not to the sorted bottom right.
  setGraphicsCursor(m, x2, y2);
  touch(display);
}

void fillBox(Machine& m, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  Display& display = m.display;
  requireGraphics(display);
  const uint8_t value = pixelValue(display, colour);
  const int left = clampX(display, std::min(x1, x2)), right = clampX(display, std::max(x1, x2));
  const int top = clampY(std::min(y1, y2)), bottom = clampY(std::max(y1, y2));
  // Sorting and clamping have made left <= right and top <= bottom, so at least one pixel is
  // filled, even for a box wholly off the screen.
  for (int y = top; y <= bottom; ++y) fillSpan(display, left, right, y, value);
  setGraphicsCursor(m, x2, y2);
  touch(display);
}

void combineBits(uint8_t* row, int bitOffset, const uint8_t* bits, int widthBits, PutMode mode) {
  switch (mode) {
    case PutMode::Xor: return putRowAs<PutMode::Xor>(row, bitOffset, bits, widthBits);
    case PutMode::Pset: return putRowAs<PutMode::Pset>(row, bitOffset, bits, widthBits);
    case PutMode::Preset: return putRowAs<PutMode::Preset>(row, bitOffset, bits, widthBits);
    case PutMode::Or: return putRowAs<PutMode::Or>(row, bitOffset, bits, widthBits);
    case PutMode::And: return putRowAs<PutMode::And>(row, bitOffset, bits, widthBits);
  }
}

void extractBits(const uint8_t* row, int bitOffset, uint8_t* target, int widthBits) {
  extractRow(row, bitOffset, target, widthBits);
}

// Four bytes of header, then rows rounded up to whole bytes: 10 bits by 3 rows take 4 + 2 * 3 = 10
// bytes. The division has to come before the multiplication, because rows do not share bytes.
int blockSizeBytes(int16_t widthBits, int16_t height) { return 4 + (widthBits + 7) / 8 * height; }

// The index counts from the start of the header, so the pixel data begin at 4.
uint8_t blockByte(std::span<const int16_t> block, int index) { return blockBytes(block)[index]; }

std::span<uint8_t, videoMemorySize> pixelMemory(Machine& m) {
  requireGraphics(m.display);
  touch(m.display);
  return m.display.memory;
}

static_assert(std::endian::native == std::endian::little,
              "image blocks keep the first byte of a word in its low half, as the adapter's host did");

// The result is a view of the same storage: writing through it changes the words, and it must not
// outlive them.
std::span<uint8_t> wordBytes(std::span<int16_t> words) {
  return {reinterpret_cast<uint8_t*>(words.data()), words.size_bytes()};
}

std::span<const uint8_t> wordBytes(std::span<const int16_t> words) {
  return {reinterpret_cast<const uint8_t*>(words.data()), words.size_bytes()};
}

void captureBlock(Machine& m, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  std::span<int16_t> block) {
  const Display& display = m.display;
  requireGraphics(display);
  // Unlike the box functions, a capture refuses corners off the screen instead of clamping them.
  if (!onScreen(display, x1, y1) || !onScreen(display, x2, y2)) raiseError(ErrorNumber::illegalFunctionCall);
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  // Both corners belong to the block, hence the + 1, and the width is kept in bits: columns 10 to
  // 19 in mode 1 give 10 * 2 = 20 bits, or 3 bytes a row.
  const auto widthBits = static_cast<int16_t>((std::abs(x2 - x1) + 1) * bitsPerPixel(display));
  const auto height = static_cast<int16_t>(std::abs(y2 - y1) + 1);
  // Tested before the header is written, so a block that is too small is left unchanged.
  if (blockSizeBytes(widthBits, height) > static_cast<int>(block.size_bytes())) raiseError(ErrorNumber::illegalFunctionCall);
  block[0] = widthBits;
  block[1] = height;
  uint8_t* rows = reinterpret_cast<uint8_t*>(block.data()) + 4;
  const int bytesPerRow = (widthBits + 7) / 8;
  if (widthBits <= 8)
    extractNarrowRows(display, left * bitsPerPixel(display), top, rows, widthBits, height);
  else
    for (int r = 0; r < height; ++r)
      extractRow(&display.memory[rowOffset(top + r)], left * bitsPerPixel(display),
                 rows + r * bytesPerRow, widthBits);
  setGraphicsCursor(m, x2, y2);
}

bool blockFits(const Machine& m, int16_t x, int16_t y, std::span<const int16_t> block) {
  return block.size() >= 2 && partFits(m.display, x, y, block[0], block[1]);
}

void putBlock(Machine& m, int16_t x, int16_t y, std::span<const int16_t> block, PutMode mode) {
  // The two header words must exist before they are read; putBlockPart then checks the sizes they
  // hold and the room for the data.
  if (block.size() < 2) raiseError(ErrorNumber::illegalFunctionCall);
  putBlockPart(m, x, y, block, block[0], block[1], (block[0] + 7) / 8, mode);
}

void putBlockPart(Machine& m, int16_t x, int16_t y, std::span<const int16_t> block,
                  int16_t widthBits, int16_t height, int rowBytesInBlock, PutMode mode) {
  Display& display = m.display;
  requireGraphics(display);
  if (!partFits(display, x, y, widthBits, height)) raiseError(ErrorNumber::illegalFunctionCall);
  const int bitOffset = x * bitsPerPixel(display);
  if (4 + rowBytesInBlock * height > static_cast<int>(block.size_bytes())) raiseError(ErrorNumber::illegalFunctionCall);
  putRows(display, {bitOffset, y, blockBytes(block) + 4, rowBytesInBlock, widthBits, height}, mode);
  setGraphicsCursor(m, x, y);
  touch(display);
}

void locateText(Machine& m, int16_t row, int16_t column, bool showCursor) {
  Display& display = m.display;
  // The column limit follows the mode, so column 41 is refused in mode 1 and accepted in the
  // others. On error the old position and visibility stay.
  if (row < 1 || row > textRows || column < 1 || column > textColumns(display)) raiseError(ErrorNumber::illegalFunctionCall);
  display.textRow = row;
  display.textColumn = column;
  display.textCursorShown = showCursor;
}

void scrollTextRows(Machine& m) {
  scrollText(m.display);
  ++m.display.scrolls;
  touch(m.display);
}

// Writes at the given cell without using or moving the text cursor.
void writeCell(Machine& m, int16_t row, int16_t column, uint8_t code) {
  if (row < 1 || row > textRows || column < 1 || column > textColumns(m.display)) raiseError(ErrorNumber::illegalFunctionCall);
  drawCell(m, row, column, code);
  touch(m.display);
}

uint8_t cellCharacter(const Machine& m, int16_t row, int16_t column) {
  const Display& display = m.display;
  if (display.mode == 0) {
    const uint8_t code = display.textBuffer[(row - 1) * textBufferColumns + column - 1];
    // Cleared and scrolled-in cells hold 0 in the text buffer, and they read as spaces just as
    // blank cells do in the graphics modes.
    return code == 0 ? ' ' : code;
  }
  Glyph rows{};
  // The character is recognised from pixels, so drawing over a letter can make it unreadable. Both
  // failures give 0: a pixel of colour 1 or 2 in mode 1, and a pattern that matches no glyph.
  if (!readCellRows(display, row, column, rows)) return 0;
  const auto& codes = glyphCodes();
  const auto found = codes.find(glyphKey(rows));
  return found == codes.end() ? 0 : found->second;
}
