// Turns the adapter's memory into pixels. Mode 1 shows colour 0 in the background colour and
// colours 1 to 3 in the palette that the colour-burst bit selects; the video-enable bit of the
// mode-control register blanks the picture; mode 0 draws the text buffer with the machine's font.
#include "frontend/screen_picture.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/display.h"
#include "platform/font.h"
#include "platform/machine.h"

namespace {

constexpr std::array<uint32_t, 16> adapterColours{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

constexpr uint8_t videoEnableBit = 0x08;
constexpr uint8_t colourBurstOffBit = 0x04;
constexpr int textModeForeground = 7;

std::array<uint32_t, 4> mode1Palette(const Display& display) {
  const uint32_t background = adapterColours[display.background & 15];
  if (display.modeControl & colourBurstOffBit)
    return {background, adapterColours[11], adapterColours[12], adapterColours[15]};
  return {background, adapterColours[11], adapterColours[13], adapterColours[15]};
}

void renderGraphics(const Display& display, Picture& picture) {
  const int bits = bitsPerPixel(display);
  const std::array<uint32_t, 4> palette =
      display.mode == 1 ? mode1Palette(display)
                        : std::array<uint32_t, 4>{0x000000, adapterColours[15], 0, 0};
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row = &display.memory[rowOffset(y)];
    for (int x = 0; x < picture.width; ++x) {
      const int bit = x * bits;
      const int value = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
      picture.pixels[y * picture.width + x] = palette[value];
    }
  }
}

void renderText(const Display& display, Picture& picture) {
  for (int row = 0; row < textRows; ++row)
    for (int column = 0; column < textBufferColumns; ++column) {
      const Glyph& glyph = fontGlyph(display.textBuffer[row * textBufferColumns + column]);
      for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
          picture.pixels[(row * 8 + i) * picture.width + column * 8 + j] =
              glyph[i] & (0x80 >> j) ? adapterColours[textModeForeground] : 0;
    }
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

uint32_t adapterColour(int index) { return adapterColours[index & 15]; }

uint32_t textColourOnMonitor(const Display& display) {
  if (!(display.modeControl & videoEnableBit)) return 0;
  if (display.mode == 0) return adapterColours[textModeForeground];
  if (display.mode == 1) return mode1Palette(display)[textColour(display)];
  return adapterColours[15];
}

Picture renderScreen(const Machine& m) {
  const Display& display = m.display;
  Picture picture;
  picture.width = screenWidth(display);
  picture.height = 200;
  picture.pixels.assign(picture.width * picture.height, 0);
  if (!(display.modeControl & videoEnableBit)) return picture;
  if (display.mode == 0) renderText(display, picture);
  else renderGraphics(display, picture);
  return picture;
}

Picture renderMonitor(const Machine& m) {
  Picture picture = renderScreen(m);
  if (picture.width == 640) return picture;
  Picture wide{640, picture.height, std::vector<uint32_t>(640 * picture.height)};
  for (int i = 0; i < 640 * picture.height; ++i) wide.pixels[i] = picture.pixels[i / 2];
  return wide;
}

void writePng(const std::filesystem::path& path, const Picture& picture) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + path.string());
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(picture.width * 3);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t colour = picture.pixels[y * picture.width + x];
      row[x * 3] = static_cast<png_byte>(colour >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(colour >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(colour);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

Picture readPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    throw std::runtime_error("cannot read " + path.string());
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
    throw std::runtime_error("cannot read " + path.string());
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.pixels.resize(picture.width * picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
  png_image_free(&image);
  return picture;
}
