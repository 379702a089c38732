// The machine's 8 x 8 character font, drawn for this program in the shapes of the PC's code page
// 437: one glyph per character code, row 0 at the top, bit 7 the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

using Glyph = std::array<uint8_t, 8>;

const Glyph& fontGlyph(uint8_t code);
