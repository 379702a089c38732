// libpng reports errors by a long jump back to the function that set it up, so that function
// keeps nothing with a destructor of its own: its buffers belong to its caller.
#include "frontend/png_decoder.h"

#include <png.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct PngFailure {
  std::string message;
};

void keepPngMessage(png_structp png, png_const_charp message) {
  static_cast<PngFailure*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

void readPngBytes(png_structp png, png_bytep bytes, size_t count) {
  std::FILE* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  if (std::fread(bytes, 1, count, file) != count)
    png_error(png, std::ferror(file) ? std::strerror(errno) : "the file ends before the picture does");
}

PictureHeader headerOf(png_structp png, png_infop info) {
  PictureHeader header;
  header.width = png_get_image_width(png, info);
  header.height = png_get_image_height(png, info);
  // pHYs counts pixels per unit: the more of them to a unit across, the narrower each one.
  png_uint_32 across = 0, down = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &across, &down, &unit) && across > 0 && down > 0 && across <= INT_MAX &&
      down <= INT_MAX) {
    header.pixelWidth = static_cast<int>(down);
    header.pixelHeight = static_cast<int>(across);
  }
  return header;
}

// Rows of 8-bit RGB, or RGBA where the picture has transparent parts: palettes, grey and depths
// of 1 to 16 bits made into that. Interlaced pictures come pass by pass, each pass's rows
// holding only its own pixels.
int setUpRows(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  return png_get_channels(png, info);
}

// One pass of the seven of an interlaced picture (pass 0 alone for the others) into the reduction.
void readPass(png_structp png, PictureReduction& reduction, int pass, bool interlaced, int channels,
              std::vector<uint8_t>& row, std::vector<uint8_t>& rgb) {
  const int width = reduction.rowWidth, height = reduction.rowCount;
  const int columns = interlaced ? static_cast<int>(PNG_PASS_COLS(width, pass)) : width;
  const int rows = interlaced ? static_cast<int>(PNG_PASS_ROWS(height, pass)) : height;
  if (columns == 0 || rows == 0) return;  // libpng skips a pass that has no pixels
  const int firstX = interlaced ? PNG_PASS_START_COL(pass) : 0, stepX = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
  const int firstY = interlaced ? PNG_PASS_START_ROW(pass) : 0, stepY = interlaced ? 1 << PNG_PASS_ROW_SHIFT(pass) : 1;
  for (int i = 0; i < rows; ++i) {
    png_read_row(png, row.data(), nullptr);
    if (channels == 4) coverOnBlack(row.data(), rgb.data(), columns);
    addRow(reduction, firstY + i * stepY, channels == 4 ? rgb.data() : row.data(), firstX, stepX, columns);
  }
}

bool readPngRows(png_structp png, png_infop info, PictureReduction& reduction, std::vector<uint8_t>& row,
                 std::vector<uint8_t>& rgb) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  fitPicture(reduction, headerOf(png, info), mostStreamedPixels);
  const bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
  const int channels = setUpRows(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  startRows(reduction, width, static_cast<int>(png_get_image_height(png, info)));
  row.resize(size_t(width) * channels);
  rgb.resize(size_t(width) * 3);
  for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) readPass(png, reduction, pass, interlaced, channels, row, rgb);
  png_read_end(png, nullptr);
  return true;
}

struct PngReading {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReading() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

void decodePng(const std::filesystem::path& path, PictureReduction& reduction) {
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw PictureProblem(std::string("cannot be read: ") + std::strerror(errno));
  PngFailure failure;
  PngReading reading;
  reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, keepPngMessage, ignorePngWarning);
  if (reading.png) reading.info = png_create_info_struct(reading.png);
  if (!reading.info) throw PictureProblem("cannot be read as a PNG picture: out of memory");
  png_set_read_fn(reading.png, file.get(), readPngBytes);
  std::vector<uint8_t> row, rgb;
  if (!readPngRows(reading.png, reading.info, reduction, row, rgb))
    throw PictureProblem("cannot be read as a PNG picture: " + failure.message);
}
