// stb_image makes up the pixels that a file lacks as black, so a file of a few bytes whose header
// claims millions of pixels would become a black screen: the header is checked first, against
// the file's length where the format says how long it must be.
#include "frontend/stb_decoder.h"

#include <stb_image.h>

#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool isBmp(std::FILE* file) {
  char signature[2] = {};
  const bool read = std::fread(signature, 1, 2, file) == 2;
  std::rewind(file);
  return read && signature[0] == 'B' && signature[1] == 'M';
}

// A BMP holds its rows uncompressed, each of at least one bit a pixel, padded to four bytes; a
// negative height stands for rows stored from the top.
void checkBmpLength(const std::filesystem::path& path, std::FILE* file, int width, int height) {
  std::error_code error;
  const uintmax_t length = std::filesystem::file_size(path, error);
  const double rows = std::fabs(double(height));
  if (error || !isBmp(file) || std::ceil(width / 32.0) * 4 * rows <= double(length)) return;
  throw PictureProblem("a BMP picture cut short: its header gives " + std::to_string(width) + " x " +
                       std::to_string(static_cast<long long>(rows)) + " pixels, the file holds " +
                       std::to_string(length) + " bytes");
}

uint32_t bigEndian(const unsigned char* bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// stb knows nothing of a PNG's pHYs chunk, which says the shape of its pixels (pixels per unit
// across and down) and comes before the first IDAT: the chunks are walked to there.
void readPngPixelShape(std::FILE* file, PictureHeader& header) {
  unsigned char start[8];
  const bool png = std::fread(start, 1, 8, file) == 8 && std::memcmp(start, "\x89PNG\r\n\x1A\n", 8) == 0;
  for (unsigned char chunk[8]; png && std::fread(chunk, 1, 8, file) == 8;) {
    const uint32_t length = bigEndian(chunk);
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0 || length > INT32_MAX) break;
    unsigned char data[9];
    if (std::memcmp(chunk + 4, "pHYs", 4) == 0 && length == 9 && std::fread(data, 1, 9, file) == 9) {
      const uint32_t across = bigEndian(data), down = bigEndian(data + 4);
      if (across > 0 && down > 0 && across <= INT32_MAX && down <= INT32_MAX) {
        header.pixelWidth = static_cast<int>(down);
        header.pixelHeight = static_cast<int>(across);
      }
      break;
    }
    if (std::fseek(file, long(length) + 4, SEEK_CUR) != 0) break;  // the data and the CRC
  }
  std::rewind(file);
}

}  // namespace

void decodeWithStb(const std::filesystem::path& path, PictureReduction& reduction) {
  errno = 0;
  File file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw PictureProblem(std::string("cannot be read: ") + std::strerror(errno));
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_file(file.get(), &width, &height, &channels))
    throw PictureProblem(std::string("cannot be read as a picture: ") + stbi_failure_reason());
  checkBmpLength(path, file.get(), width, height);
  PictureHeader header{width, std::abs(int64_t(height))};
  readPngPixelShape(file.get(), header);
  fitPicture(reduction, header, mostWholePixels);
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba(stbi_load_from_file(file.get(), &width, &height, &channels, 4),
                                                 stbi_image_free);
  if (!rgba) throw PictureProblem(std::string("cannot be read as a picture: ") + stbi_failure_reason());
  startRows(reduction, width, height);
  std::vector<uint8_t> rgb(size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    coverOnBlack(rgba.get() + size_t(y) * width * 4, rgb.data(), width);
    addRow(reduction, y, rgb.data());
  }
}
