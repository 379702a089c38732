// The emulated colour graphics adapter: video memory in the adapter's own interlaced layout, the
// three screen modes, pixels, boxes and image blocks, the mode-control register, and the text
// cells that are drawn into video memory (or, in mode 0, kept in the text buffer).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

struct Machine;

constexpr int videoMemorySize = 16384;
constexpr int textRows = 25;
constexpr int textBufferColumns = 80;
constexpr int scrollingRows = 24;  // rows 1..24 scroll; row 25 is the prompt and key line

enum class PutMode { Xor, Pset, Preset, Or, And };

struct Display {
  int16_t mode = 2;
  std::array<uint8_t, videoMemorySize> memory{};
  std::array<uint8_t, textBufferColumns * textRows> textBuffer{};  // mode 0 characters
  int16_t textRow = 1;
  int16_t textColumn = 1;
  bool textCursorShown = true;  // the blinking cursor while a line is typed
  int16_t background = 0;
  uint8_t modeControl = 0x1E;
  int16_t penX = 0;
  int16_t penY = 0;
  uint64_t changes = 0;  // counts every change of the picture, so a front end redraws only then
  uint64_t scrolls = 0;  // counts the scrolls of rows 1..24
  uint64_t clears = 0;   // counts the times the whole picture was replaced (mode set, clear)
};

// Byte offset of pixel row y in video memory: even rows in the first 8 KB, odd rows in the second.
constexpr int rowOffset(int y) { return (y % 2) * 8192 + (y / 2) * 80; }

int16_t screenWidth(const Display& display);  // pixels across: 320 in mode 1, else 640
int16_t bitsPerPixel(const Display& display);  // 2 in mode 1, else 1
int16_t textColumns(const Display& display);  // 40 in mode 1, else 80
int16_t textColour(const Display& display);   // 3 in mode 1, else 1

void setScreenMode(Machine& m, int16_t mode);
// Clears video memory (and the mode 0 text) to colour 0 and puts the text cursor at row 1,
// column 1.
void clearDisplay(Machine& m);
// Replaces the whole picture by a screen dump of up to 16 384 bytes, as loading a screen file does.
void replaceVideoMemory(Machine& m, std::span<const uint8_t> dump);
void setBackground(Machine& m, int16_t colour);
void setModeControl(Machine& m, uint8_t value);
void setGraphicsCursor(Machine& m, int16_t x, int16_t y);

void setPixel(Machine& m, int16_t x, int16_t y, int16_t colour = 3);
int16_t getPixel(const Machine& m, int16_t x, int16_t y);
void drawBox(Machine& m, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour = 3);
void fillBox(Machine& m, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour = 3);

// Image blocks live in arrays of 16-bit words: word 0 the row width in bits, word 1 the height,
// then the packed rows, two bytes to a word with the first byte in the low half.
int blockSizeBytes(int16_t widthBits, int16_t height);
void captureBlock(Machine& m, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  std::span<int16_t> block);
void putBlock(Machine& m, int16_t x, int16_t y, std::span<const int16_t> block,
              PutMode mode = PutMode::Xor);
// Whether putBlock can draw the block at (x, y): its header describes a block that lies wholly on
// the screen.
bool blockFits(const Machine& m, int16_t x, int16_t y, std::span<const int16_t> block);
// Draws the top-left widthBits x height part of a block whose rows are rowBytes long.
void putBlockPart(Machine& m, int16_t x, int16_t y, std::span<const int16_t> block,
                  int16_t widthBits, int16_t height, int rowBytes, PutMode mode);
uint8_t blockByte(std::span<const int16_t> block, int index);
// Video memory itself, for the work that reads and sets pixels by the thousand where a copy of
// the screen would cost more than the work: pixel row y starts at rowOffset(y). Error 5 outside the
// graphics modes; the picture counts as changed.
std::span<uint8_t, videoMemorySize> pixelMemory(Machine& m);
// The row work of putBlock and captureBlock, for a row of 80 bytes packed as the screen's are,
// held anywhere: `widthBits` bits combined into it from bit `bitOffset` on, or copied out of it
// into a block row whose spare low bits come out zero.
void combineBits(uint8_t* row, int bitOffset, const uint8_t* bits, int widthBits, PutMode mode);
void extractBits(const uint8_t* row, int bitOffset, uint8_t* target, int widthBits);
// Eight bytes of a packed row (a block's or the screen's) as one word, the row's first byte the
// most significant, so that shifting the word moves the pixels along the row.
inline uint64_t loadRowWord(const uint8_t* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, 8);
  return __builtin_bswap64(word);
}
inline void storeRowWord(uint8_t* bytes, uint64_t word) {
  word = __builtin_bswap64(word);
  std::memcpy(bytes, &word, 8);
}
// The bytes of a word array as they lie in memory, low byte of each word first.
std::span<uint8_t> wordBytes(std::span<int16_t> words);
std::span<const uint8_t> wordBytes(std::span<const int16_t> words);

void locateText(Machine& m, int16_t row, int16_t column, bool showCursor = true);
// Writes one character cell without moving the text cursor.
void writeCell(Machine& m, int16_t row, int16_t column, uint8_t code);
// Moves text rows 1..24 up by one row and blanks row 24; row 25 stays.
void scrollTextRows(Machine& m);
// The character a text cell shows: the mode 0 buffer, or in a graphics mode the glyph drawn in
// the text colour on colour 0; 0 for a cell that shows something else, ' ' for a blank cell.
uint8_t cellCharacter(const Machine& m, int16_t row, int16_t column);
