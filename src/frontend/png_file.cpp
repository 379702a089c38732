// PNG files through libpng: pictures written with the pixel shape in their pHYs chunk, the paper's
// sheets as 1-bit black and white, and any PNG read back as 8-bit RGB with the shape it says. The
// browser build, which has no libpng, does the same through stb (png_file_stb.cpp).
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/screen_picture.h"

namespace {

// libpng reports its failures through these; the message travels back with the long jump.
struct PngFailure {
  char message[200] = "";
};

void keepPngMessage(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// The host's reason when it gave one (a missing folder, a full disk), else libpng's.
std::string failureReason(int savedErrno, const PngFailure& failure) {
  if (savedErrno != 0) return std::strerror(savedErrno);
  return failure.message[0] ? failure.message : "not a PNG picture";
}

// What a PNG file holds: its size, the kind and depth of its pixels, the pHYs chunk, and each
// row as it is wanted, made into a buffer of `rowBytes`.
struct PngImage {
  int width = 0, height = 0;
  int colourType = PNG_COLOR_TYPE_RGB, bitDepth = 8;
  size_t rowBytes = 0;
  png_uint_32 across = 1, down = 1;
  int unit = PNG_RESOLUTION_UNKNOWN;
  std::function<void(int y, png_byte* row)> makeRow;
};

// Writes the open file; false with errno or the failure's message set when it could not.
bool writePngFile(std::FILE* file, const PngImage& image, PngFailure& failure) {
  std::vector<png_byte> row(image.rowBytes);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, keepPngMessage, ignorePngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, image.across, image.down, image.unit);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    image.makeRow(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

void writePngImage(const std::filesystem::path& path, const PngImage& image) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  errno = 0;  // from here on it holds only what the writing met
  PngFailure failure;
  const bool written = writePngFile(file, image, failure);
  const int savedErrno = errno;
  // The last bytes reach the disk only at the close, so a full disk may show only there.
  if (std::fclose(file) != 0 || !written) {
    // A part-written picture is no picture; a device or a pipe named as the file stays.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    throw std::runtime_error("cannot write " + path.string() + ": " +
                             failureReason(written ? errno : savedErrno, failure));
  }
}

// Any PNG comes back as 8-bit RGB: palettes and grey expanded, alpha and 16-bit depth dropped.
void readAsRgb(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

bool readPngFile(std::FILE* file, Picture& picture, PngFailure& failure) {
  std::vector<png_byte> bytes;
  std::vector<png_bytep> rows;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, keepPngMessage, ignorePngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_uint_32 across = 1, down = 1;
  int unit = 0;
  if (png_get_pHYs(png, info, &across, &down, &unit) && across > 0 && down > 0) {
    picture.pixelWidth = static_cast<int>(down);
    picture.pixelHeight = static_cast<int>(across);
  }
  readAsRgb(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  bytes.resize(size_t(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y) rows.push_back(&bytes[size_t(y) * picture.width * 3]);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  picture.pixels.resize(size_t(picture.width) * picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
  return true;
}

}  // namespace

void writePng(const std::filesystem::path& path, const Picture& picture) {
  PngImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.rowBytes = size_t(picture.width) * 3;
  // pHYs counts pixels per unit: the narrower the pixel, the more of them to a unit across.
  image.across = picture.pixelHeight;
  image.down = picture.pixelWidth;
  image.makeRow = [&picture](int y, png_byte* row) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t colour = picture.pixels[size_t(y) * picture.width + x];
      row[x * 3] = static_cast<png_byte>(colour >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(colour >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(colour);
    }
  };
  writePngImage(path, image);
}

// Eight pixels a byte, the leftmost in the high bit, 1 for white.
void writeBlackAndWhitePng(const std::filesystem::path& path, int width, int height, const uint8_t* pixels,
                           int pixelsPerInch) {
  PngImage image;
  image.width = width;
  image.height = height;
  image.colourType = PNG_COLOR_TYPE_GRAY;
  image.bitDepth = 1;
  image.rowBytes = (size_t(width) + 7) / 8;
  image.across = image.down = static_cast<png_uint_32>(std::lround(pixelsPerInch / 0.0254));
  image.unit = PNG_RESOLUTION_METER;
  image.makeRow = [&](int y, png_byte* row) {
    const uint8_t* from = pixels + size_t(y) * width;
    std::fill(row, row + image.rowBytes, 0);
    for (int x = 0; x < width; ++x)
      if (from[x]) row[x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
  };
  writePngImage(path, image);
}

Picture readPng(const std::filesystem::path& path) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
  errno = 0;
  PngFailure failure;
  Picture picture;
  const bool read = readPngFile(file, picture, failure);
  const int savedErrno = errno;
  std::fclose(file);
  if (!read) throw std::runtime_error("cannot read " + path.string() + ": " + failureReason(savedErrno, failure));
  return picture;
}
