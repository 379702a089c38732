// One-pixel slices of the screen. The reflections, the zoom, the view and the revolution move a
// picture one slice at a time: rows on the screen itself, each captured into a block and put back
// with the screen's own block operations, or in the screen captured whole where rows are moved by
// the thousand, and columns in the screen held by columns, where each costs a few word
// operations. Every kind is captured and placed with the same two calls, so that one description
// of a move serves for all.
#pragma once

#include <cstdint>

#include "modify/screen_columns.h"
#include "modify/screen_copy.h"
#include "platform/display.h"
#include "session/session_state.h"

struct Machine;

struct ScreenRows {
  Machine& machine;
};

// The row at `y` from column `from` to column `to`, into `block`.
void captureSlice(ScreenRows rows, int16_t y, int16_t from, int16_t to, LineBlock& block);
// Puts a captured row at `y`, its first pixel at column `from`.
void putSlice(ScreenRows rows, int16_t y, int16_t from, const LineBlock& block, PutMode mode);
bool sliceFits(ScreenRows rows, int16_t y, int16_t from, const LineBlock& block);

// The same in the screen captured whole, with the errors of captureBlock and putBlock.
struct CopyRows {
  ScreenCopy& copy;
};

void captureSlice(CopyRows rows, int16_t y, int16_t from, int16_t to, LineBlock& block);
void putSlice(CopyRows rows, int16_t y, int16_t from, const LineBlock& block, PutMode mode);
bool sliceFits(CopyRows rows, int16_t y, int16_t from, const LineBlock& block);

// The same for the column at `x`, from row `from` to row `to`.
void captureSlice(ScreenColumns& columns, int16_t x, int16_t from, int16_t to, ColumnSlice& slice);
void putSlice(ScreenColumns& columns, int16_t x, int16_t from, const ColumnSlice& slice,
              PutMode mode);
bool sliceFits(const ScreenColumns& columns, int16_t x, int16_t from, const ColumnSlice& slice);
