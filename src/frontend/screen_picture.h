// The screen as the monitor shows it: video memory (or the mode 0 text buffer) turned into RGB
// pixels with the adapter's colours, and written to PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct Display;
struct Machine;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top to bottom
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

void writePng(const std::filesystem::path& path, const Picture& picture);
Picture readPng(const std::filesystem::path& path);
