// Random screens, for holding the whole-screen operations against plain references that go pixel
// by pixel: video memory filled from a seeded generator, the picture read back as one colour a
// pixel, and two pictures compared with the first difference reported.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/machine.h"
#include "session/session_state.h"

// One colour a pixel, row after row: what getPixel reads everywhere on the screen.
struct Picture {
  int width = 0;
  std::vector<int16_t> pixels;
  int16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int16_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Picture&) const = default;
};

inline Picture pictureOf(const Machine& m) {
  Picture picture{screenWidth(m.display), {}};
  picture.pixels.resize(static_cast<size_t>(picture.width) * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < picture.width; ++x) picture.at(x, y) = getPixel(m, int16_t(x), int16_t(y));
  return picture;
}

// Draws a picture back onto the screen, pixel by pixel.
inline void showPicture(Machine& m, const Picture& picture) {
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < picture.width; ++x) setPixel(m, int16_t(x), int16_t(y), picture.at(x, y));
}

// Every pixel lit with the chance `lit` (0 to 1) in a colour of the mode, the spare bytes of video
// memory too; the same seed gives the same screen.
inline void fillRandom(Machine& m, unsigned seed, double lit = 0.5) {
  std::mt19937 random(seed);
  const int bits = bitsPerPixel(m.display), colours = (1 << bits) - 1;
  const auto threshold = static_cast<uint32_t>(lit * 65536);
  for (uint8_t& byte : m.display.memory) {
    byte = 0;
    for (int shift = 8 - bits; shift >= 0; shift -= bits) {
      const uint32_t draw = random();
      if ((draw & 0xFFFF) < threshold) byte = uint8_t(byte | (1 + (draw >> 16) % colours) << shift);
    }
  }
}

// The first pixel where two pictures differ, or nothing when they are the same.
inline testing::AssertionResult samePicture(const Picture& actual, const Picture& expected) {
  if (actual.width != expected.width) return testing::AssertionFailure() << "widths differ";
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < actual.width; ++x)
      if (actual.at(x, y) != expected.at(x, y))
        return testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is " << actual.at(x, y) << ", the reference has "
               << expected.at(x, y);
  return testing::AssertionSuccess();
}

// A program in `mode` on a random screen, its screen ratio at 1.
inline std::unique_ptr<Program> programOnRandomScreen(int16_t mode, unsigned seed,
                                                      double lit = 0.5) {
  auto p = std::make_unique<Program>();
  setScreenMode(p->machine, mode);
  p->state.screenMode = mode;
  p->state.screenRatio = 1;
  fillRandom(p->machine, seed, lit);
  return p;
}

// --- slices moved pixel by pixel, as references ---

enum class Across { column, row };

// The pixels of the column (or row) `at`, from `from` to `to` across it; empty when a corner lies
// off the screen, as captureBlock refuses it.
inline std::vector<int16_t> sliceOf(const Picture& picture, Across kind, int at, int from, int to) {
  const int length = kind == Across::column ? 200 : picture.width;
  const int breadth = kind == Across::column ? picture.width : 200;
  if (at < 0 || at >= breadth || std::min(from, to) < 0 || std::max(from, to) >= length) return {};
  std::vector<int16_t> pixels;
  for (int i = std::min(from, to); i <= std::max(from, to); ++i)
    pixels.push_back(kind == Across::column ? picture.at(at, i) : picture.at(i, at));
  return pixels;
}

inline int16_t putModeOf(PutMode mode, int16_t screen, int16_t block, int16_t colourMask) {
  switch (mode) {
    case PutMode::Xor: return int16_t(screen ^ block);
    case PutMode::Pset: return block;
    case PutMode::Preset: return int16_t(~block & colourMask);
    case PutMode::Or: return int16_t(screen | block);
    case PutMode::And: return int16_t(screen & block);
  }
  return -1;
}

// Puts the pixels at `at` from `from` across; false, with nothing drawn, when they would leave the
// screen, as putBlock refuses them.
inline bool putSliceOn(Picture& picture, Across kind, int at, int from,
                       const std::vector<int16_t>& pixels, PutMode mode, int16_t colourMask) {
  const int length = kind == Across::column ? 200 : picture.width;
  const int breadth = kind == Across::column ? picture.width : 200;
  if (at < 0 || at >= breadth || from < 0 || from + int(pixels.size()) > length) return false;
  for (size_t i = 0; i < pixels.size(); ++i) {
    int16_t& pixel =
        kind == Across::column ? picture.at(at, from + int(i)) : picture.at(from + int(i), at);
    pixel = putModeOf(mode, pixel, pixels[i], colourMask);
  }
  return true;
}
