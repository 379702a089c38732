// The browser build's PNG files, written and read through stb: the pixels and the pixel shape come
// back as they went in, the shape travels in a pHYs chunk that other readers check (its CRC), and
// a file cut short of its picture or no PNG at all is refused with its reason, never read past
// its end. Built
// into the node suite and, where the sanitizers watch it, into a native test of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "frontend/screen_picture.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path path;
  Folder() {
    char pattern[] = "/tmp/merigraf-png-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { fs::remove_all(path); }
};

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void putBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

const Picture sample{3, 2, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF, 0xAA5500, 0x0000AA}, 5, 6};

TEST(PngFileStb, PixelsAndShapeComeBackAndThePhysChunkFollowsTheHeader) {
  Folder folder;
  const fs::path file = folder.path / "s.png";
  writePng(file, sample);
  const Picture back = readPng(file);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, sample.pixels);
  EXPECT_EQ(back.pixelWidth, 5);
  EXPECT_EQ(back.pixelHeight, 6);
  // Length 9, "pHYs", 6 pixels a unit across and 5 down, no unit, and the chunk's CRC.
  const std::string phys("\0\0\0\x09pHYs\0\0\0\x06\0\0\0\x05\0\x36\x4c\x31\x6a", 21);
  EXPECT_EQ(bytesOf(file).substr(33, 21), phys);
  writePng(file, Picture{1, 1, {0xFFFFFF}});
  EXPECT_EQ(readPng(file).pixelWidth, 1);
  EXPECT_EQ(readPng(file).pixelHeight, 1);
}

TEST(PngFileStb, AFileCutShortOrNoPngIsRefusedWithItsReason) {
  Folder folder;
  const fs::path file = folder.path / "s.png";
  writePng(file, sample);
  const std::string whole = bytesOf(file);
  const fs::path cut = folder.path / "cut.png";
  // Cut anywhere before the end chunk (12 bytes, which holds nothing), the picture is not whole.
  constexpr size_t endChunk = 12;
  for (size_t length = 0; length < whole.size() - endChunk; ++length) {
    putBytes(cut, whole.substr(0, length));
    try {
      readPng(cut);
      ADD_FAILURE() << "read " << length << " of " << whole.size() << " bytes";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).find("cannot read " + cut.string() + ": "), 0u) << length;
    }
  }
  putBytes(cut, "GIF89a, not a PNG");
  EXPECT_THROW(
      {
        try {
          readPng(cut);
        } catch (const std::runtime_error& error) {
          EXPECT_EQ(std::string(error.what()), "cannot read " + cut.string() + ": not a PNG picture");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_THROW(readPng(folder.path / "missing.png"), std::runtime_error);
  EXPECT_THROW(writePng(folder.path / "no" / "such.png", sample), std::runtime_error);
}

}  // namespace
