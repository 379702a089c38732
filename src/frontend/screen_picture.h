// The screen as the monitor shows it: video memory (or the mode 0 text buffer) turned into RGB
// pixels with the adapter's colours, and written to PNG files that say the shape of their pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct Display;
struct Machine;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top to bottom
  // The shape of one pixel on the 4:3 monitor, width to height: 5:6 for 320 pixels across,
  // 5:12 for 640; 1:1 for a picture already drawn at 4:3.
  int pixelWidth = 1, pixelHeight = 1;
};

// The 16 colours of the adapter as 0xRRGGBB.
uint32_t adapterColour(int index);

// The colour that text shows in: the text colour of the mode, or black while the video is off.
uint32_t textColourOnMonitor(const Display& display);

// One picture element per pixel: 320 x 200 in mode 1, 640 x 200 otherwise (mode 0: 80 x 25
// cells of 8 x 8).
Picture renderScreen(const Machine& m);

// The picture widened to the monitor's 640 x 200, mode 1 pixels two wide.
Picture renderMonitor(const Machine& m);

// A picture of the screen at 4:3 with square pixels, 1600 x 1200: each pixel 5 x 6 in the
// 320-pixel mode and 2.5 x 6 in the 640-pixel mode, by the nearest neighbour.
constexpr int squareWidth = 1600, squareHeight = 1200;
Picture squarePicture(const Picture& screen);

// Draws one 8 x 8 glyph of the machine's font in a cell of `cellWidth` pixels (8, or 16 for the
// 40-column rows of the monitor picture) with its top-left corner at (left, top), on black.
void drawCharacter(Picture& picture, int left, int top, int cellWidth, uint8_t code, uint32_t colour);

// The pixel shape goes into the PNG's pHYs chunk (no unit, the aspect only), so viewers that
// honour it show the screen's shape; read back from it, 1:1 when the file has none.
// Both raise std::runtime_error naming the file and the reason.
void writePng(const std::filesystem::path& path, const Picture& picture);
Picture readPng(const std::filesystem::path& path);

// A picture of black and white alone, one byte a pixel (0 black, any other value white) row after
// row, as a 1-bit grey PNG that gives its resolution in pixels an inch. Raises as writePng does.
void writeBlackAndWhitePng(const std::filesystem::path& path, int width, int height, const uint8_t* pixels,
                           int pixelsPerInch);
