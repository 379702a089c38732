// One-pixel slices of the screen: a column or a row, captured into a block and put back. The
// reflections and the revolution move a picture one slice at a time.
#pragma once

#include <cstdint>
#include <span>

#include "platform/display.h"

struct Machine;

enum class Slice { column, row };

// The slice at `at` (a column's x or a row's y), from `from` to `to` across it.
void captureSlice(Machine& m, Slice slice, int16_t at, int16_t from, int16_t to,
                  std::span<int16_t> block);
// Puts a captured slice at `at`, its first pixel at `from` across it.
void putSlice(Machine& m, Slice slice, int16_t at, int16_t from, std::span<const int16_t> block,
              PutMode mode);
