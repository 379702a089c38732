// PNG files through stb, for the browser build, which has no libpng: pictures written with the
// pixel shape in their pHYs chunk, the paper's sheets in black and white, and any PNG read back as
// 8-bit RGB with the shape it says.
// stb knows nothing of pHYs, so the chunk is put in after the header and looked up before reading.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "frontend/screen_picture.h"

namespace {

constexpr std::string_view pngSignature("\x89PNG\r\n\x1a\n", 8);
// The signature, then the header chunk: its length, its type, 13 bytes of data and the CRC.
constexpr size_t headerEnd = 8 + 4 + 4 + 13 + 4;

// The CRC-32 that ends every PNG chunk, over its type and data.
uint32_t chunkCrc(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (const char byte : bytes) {
    crc ^= static_cast<uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

void append32(std::string& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
}

uint32_t read32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// pHYs: pixels per unit across and down, and whether the unit is the metre (else the aspect only).
std::string physChunk(uint32_t across, uint32_t down, bool metres) {
  std::string chunk;
  append32(chunk, 9);
  chunk += "pHYs";
  append32(chunk, across);
  append32(chunk, down);
  chunk += metres ? '\1' : '\0';
  append32(chunk, chunkCrc(std::string_view(chunk).substr(4)));
  return chunk;
}

// The whole file in memory, so that it is written in one go: 8-bit pixels of one channel (grey)
// or three (RGB), rows top to bottom.
std::string encodePng(int width, int height, int channels, const unsigned char* pixels, const std::string& phys) {
  std::string bytes;
  const auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &bytes, width, height, channels, pixels, width * channels))
    throw std::runtime_error("out of memory");
  return bytes.insert(headerEnd, phys);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int savedErrno = errno;
  // The last bytes reach the disk only at the close, so a full disk may show only there.
  if (std::fclose(file) != 0 || !written) {
    const int reason = written ? errno : savedErrno;
    // A part-written picture is no picture; a device or a pipe named as the file stays.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(reason));
  }
}

// The pixel shape of a pHYs chunk before the picture data, 1:1 when there is none.
void readPixelShape(std::string_view png, Picture& picture) {
  // A chunk is its length, its type, the data and a CRC: 12 bytes and the data.
  for (size_t at = pngSignature.size(); png.size() - at >= 12;) {
    const uint32_t length = read32(png, at);
    const std::string_view type = png.substr(at + 4, 4);
    if (type == "IDAT" || length > png.size() - at - 12) return;
    if (type == "pHYs" && length == 9) {
      const uint32_t across = read32(png, at + 8), down = read32(png, at + 12);
      if (across > 0 && down > 0 && across <= INT32_MAX && down <= INT32_MAX) {
        picture.pixelWidth = static_cast<int>(down);
        picture.pixelHeight = static_cast<int>(across);
      }
      return;
    }
    at += 12 + length;
  }
}

Picture decodePng(std::string_view png) {
  if (!png.starts_with(pngSignature)) throw std::runtime_error("not a PNG picture");
  Picture picture;
  int channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                            &picture.width, &picture.height, &channels, 3),
      stbi_image_free);
  if (!rgb) throw std::runtime_error(stbi_failure_reason());
  readPixelShape(png, picture);
  picture.pixels.resize(size_t(picture.width) * picture.height);
  const stbi_uc* pixel = rgb.get();
  for (uint32_t& colour : picture.pixels) {
    colour = uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
    pixel += 3;
  }
  return picture;
}

}  // namespace

void writePng(const std::filesystem::path& path, const Picture& picture) {
  std::vector<unsigned char> rgb(picture.pixels.size() * 3);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    rgb[i * 3] = static_cast<unsigned char>(picture.pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(picture.pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(picture.pixels[i]);
  }
  // The narrower the pixel, the more of them to a unit across.
  const std::string phys = physChunk(static_cast<uint32_t>(picture.pixelHeight), static_cast<uint32_t>(picture.pixelWidth), false);
  writeFile(path, encodePng(picture.width, picture.height, 3, rgb.data(), phys));
}

// stb writes no 1-bit pictures: the sheets are 8-bit grey here, black 0 and white 255.
void writeBlackAndWhitePng(const std::filesystem::path& path, int width, int height, const uint8_t* pixels,
                           int pixelsPerInch) {
  std::vector<unsigned char> grey(size_t(width) * height);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = pixels[i] ? 255 : 0;
  const auto perMetre = static_cast<uint32_t>(std::lround(pixelsPerInch / 0.0254));
  writeFile(path, encodePng(width, height, 1, grey.data(), physChunk(perMetre, perMetre, true)));
}

Picture readPng(const std::filesystem::path& path) {
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  std::string bytes;
  if (file) bytes.assign(std::istreambuf_iterator<char>(file), {});
  if (!file && !file.eof()) throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
  try {
    return decodePng(bytes);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("cannot read " + path.string() + ": " + error.what());
  }
}
