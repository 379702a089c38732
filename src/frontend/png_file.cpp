// PNG files through libpng: pictures written with the pixel shape in their pHYs chunk, and any PNG
// read back as 8-bit RGB with the shape it says. The browser build, which has no libpng, does the
// same through stb (png_file_stb.cpp).
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

void writeRows(png_structp png, const Picture& picture, std::vector<png_byte>& row) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t colour = picture.pixels[y * picture.width + x];
      row[x * 3] = static_cast<png_byte>(colour >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(colour >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(colour);
    }
    png_write_row(png, row.data());
  }
}

// Writes the open file; false with errno or the failure's message set when it could not.
bool writePngFile(std::FILE* file, const Picture& picture, PngFailure& failure) {
  std::vector<png_byte> row(picture.width * 3);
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
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // pHYs counts pixels per unit: the narrower the pixel, the more of them to a unit across.
  png_set_pHYs(png, info, picture.pixelHeight, picture.pixelWidth, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  writeRows(png, picture, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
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
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  errno = 0;  // from here on it holds only what the writing met
  PngFailure failure;
  const bool written = writePngFile(file, picture, failure);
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
