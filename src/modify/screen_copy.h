// The whole screen captured into one block, for the work that reads or sets pixels by the
// thousand: each pixel is read or set in the block by its byte, and the block goes back to the
// screen with one placement.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/platform_error.h"

struct Machine;

struct ScreenCopy {
  int16_t width = 0, bitsPerPixel = 1;
  static constexpr size_t blockWords = 2 + 200 * 80 / 2;
  // The image block of all 200 rows, 80 bytes a row; the capture writes every word of it.
  std::unique_ptr<int16_t[]> words{new int16_t[blockWords]};

  std::span<int16_t> block() { return {words.get(), blockWords}; }
  std::span<const int16_t> block() const { return {words.get(), blockWords}; }
  uint8_t* row(int y) { return reinterpret_cast<uint8_t*>(words.get()) + 4 + y * 80; }
  const uint8_t* row(int y) const {
    return reinterpret_cast<const uint8_t*>(words.get()) + 4 + y * 80;
  }
  // The pixel at (x, y), which must lie on the screen, and a pixel value set there.
  uint8_t pixel(int x, int y) const {
    const int bit = x * bitsPerPixel;
    return (row(y)[bit / 8] >> (8 - bitsPerPixel - bit % 8)) & ((1 << bitsPerPixel) - 1);
  }
  void setPixel(int x, int y, uint8_t value) {
    const int bit = x * bitsPerPixel, shift = 8 - bitsPerPixel - bit % 8;
    uint8_t& byte = row(y)[bit / 8];
    byte = static_cast<uint8_t>((byte & ~(((1 << bitsPerPixel) - 1) << shift)) | value << shift);
  }
};

ScreenCopy captureScreen(Machine& m);
void putScreen(Machine& m, const ScreenCopy& copy);

// Runs `work` on the screen captured whole and puts it back, also when the work fails on the way:
// what it did until then stays, as it would have on the screen itself.
template <typename Work>
void onScreenCopy(Machine& m, Work&& work) {
  ScreenCopy screen = captureScreen(m);
  try {
    work(screen);
  } catch (const PlatformError&) {
    putScreen(m, screen);
    throw;
  }
  putScreen(m, screen);
}
