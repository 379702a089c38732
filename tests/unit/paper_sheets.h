// Reading the paper printer's sheets back: whether a point of the paper holds ink, a point given
// in inches from the left edge and from the top of the first sheet, the sheets laid end to end as
// the fanfold paper runs through the printer.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "frontend/paper_printer.h"
#include "frontend/screen_picture.h"

inline bool inked(const std::vector<Sheet>& sheets, double across, double down) {
  const auto x = static_cast<int>(std::floor(across * paperPixelsPerInch));
  const auto row = static_cast<long>(std::floor(down * paperPixelsPerInch));
  const long height = std::lround(sheetHeightInches * paperPixelsPerInch);
  const auto sheet = static_cast<size_t>(row / height);
  if (sheet >= sheets.size() || x < 0 || x >= sheets[sheet].width) return false;
  return sheets[sheet].pixels[size_t(row % height) * sheets[sheet].width + x] == inkBlack;
}

// One row of the 8 x 8 glyph printed in the cell at (across, down) of the given width, as the
// eight bits of a font row, each read at the middle of its column and of its pin row.
inline uint8_t glyphRowAt(const std::vector<Sheet>& sheets, double across, double down,
                          double width, int row) {
  uint8_t bits = 0;
  for (int column = 0; column < 8; ++column)
    if (inked(sheets, across + (column + 0.5) * width / 8, down + (row + 0.5) / 72))
      bits |= static_cast<uint8_t>(0x80 >> column);
  return bits;
}

// Every pixel of every sheet white.
inline bool blank(const Sheet& sheet) {
  for (const uint8_t pixel : sheet.pixels)
    if (pixel != paperWhite) return false;
  return true;
}

// A sheet's PNG read back: white and black as the sheet holds them, any other colour as neither.
inline Sheet readSheet(const std::filesystem::path& path) {
  const Picture picture = readPng(path);
  Sheet sheet{picture.width, picture.height, {}};
  for (const uint32_t colour : picture.pixels)
    sheet.pixels.push_back(colour == 0xFFFFFF ? paperWhite : colour == 0 ? inkBlack : 128);
  return sheet;
}
