// Pictures in: the box filter against a plain one that averages each reduced pixel's area of the
// picture as shown, in every orientation and with the rows in an interlaced file's order, and the
// PNG decoder's kinds of file (depths, palettes, transparency, interlacing) and stb's reading of
// the same files, all giving the same reduced picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/picture_import.h"
#include "frontend/picture_reduction.h"
#include "frontend/png_decoder.h"
#include "frontend/stb_decoder.h"
#include "picture_files.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// 8-bit RGB rows, top to bottom.
struct Stored {
  int width, height;
  std::vector<uint8_t> rgb;
  const uint8_t* pixel(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

Stored randomPicture(int width, int height, uint32_t seed) {
  Stored picture{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (uint8_t& byte : picture.rgb) {
    seed = seed * 1664525 + 1013904223;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  return picture;
}

// The stored picture as the EXIF orientation shows it.
Stored shown(const Stored& stored, int orientation) {
  const bool transposed = orientation >= 5;
  Stored picture{transposed ? stored.height : stored.width, transposed ? stored.width : stored.height, {}};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      int sx = transposed ? y : x, sy = transposed ? x : y;
      const bool mirrorX = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
      const bool mirrorY = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
      if (mirrorX) sx = stored.width - 1 - sx;
      if (mirrorY) sy = stored.height - 1 - sy;
      const uint8_t* p = stored.pixel(sx, sy);
      picture.rgb.insert(picture.rgb.end(), p, p + 3);
    }
  return picture;
}

// The length of [a x k, (a + 1) x k) and [b x n, (b + 1) x n) in common.
int64_t overlap(int64_t a, int64_t k, int64_t b, int64_t n) {
  return std::max<int64_t>(0, std::min((a + 1) * k, (b + 1) * n) - std::max(a * k, b * n));
}

// Each reduced pixel the average of its area of the picture, each pixel of the picture counted
// by the part of it inside.
Picture plainBoxFilter(const Stored& picture, PictureSize size) {
  Picture reduced{size.width, size.height, {}};
  for (int ry = 0; ry < size.height; ++ry)
    for (int rx = 0; rx < size.width; ++rx) {
      int64_t sums[3] = {};
      const int w = picture.width, h = picture.height;
      for (int y = ry * h / size.height; y < ((ry + 1) * h + size.height - 1) / size.height; ++y)
        for (int x = rx * w / size.width; x < ((rx + 1) * w + size.width - 1) / size.width; ++x) {
          const int64_t part = overlap(x, size.width, rx, picture.width) * overlap(y, size.height, ry, picture.height);
          for (int c = 0; c < 3; ++c) sums[c] += part * picture.pixel(x, y)[c];
        }
      uint32_t colour = 0;
      for (int64_t sum : sums)
        colour = colour << 8 | uint32_t(std::lround(double(sum) / (double(picture.width) * picture.height)));
      reduced.pixels.push_back(colour);
    }
  return reduced;
}

// The rows in the order and pieces of the seven passes of an interlaced PNG.
void addInPasses(PictureReduction& reduction, const Stored& picture) {
  const int starts[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
  const int steps[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
  for (int pass = 0; pass < 7; ++pass)
    for (int y = starts[pass][1]; y < picture.height; y += steps[pass][1]) {
      std::vector<uint8_t> row;
      for (int x = starts[pass][0]; x < picture.width; x += steps[pass][0])
        row.insert(row.end(), picture.pixel(x, y), picture.pixel(x, y) + 3);
      if (!row.empty())
        addRow(reduction, y, row.data(), starts[pass][0], steps[pass][0], static_cast<int>(row.size() / 3));
    }
}

Picture reduce(const Stored& stored, PictureSize room, int orientation, bool passes) {
  PictureReduction reduction;
  reduction.room = room;
  fitPicture(reduction, {stored.width, stored.height, 1, 1, orientation}, mostStreamedPixels);
  startRows(reduction, stored.width, stored.height);
  if (passes) {
    addInPasses(reduction, stored);
  } else {
    for (int y = 0; y < stored.height; ++y) addRow(reduction, y, stored.pixel(0, y));
  }
  return reducedPicture(reduction);
}

struct ReductionCase {
  int width, height;
  PictureSize room;
  int orientation;
  bool passes;
};

TEST(PictureReduction, EachPixelIsTheAverageOfWhatItCoversAsShown) {
  const ReductionCase cases[] = {
      {1000, 700, {320, 200}, 1, false}, {1000, 700, {320, 200}, 1, true}, {7, 5, {320, 200}, 1, false},
      {1000, 3, {320, 200}, 1, false},   {3, 1000, {640, 200}, 1, true},   {640, 480, {320, 200}, 1, false},
      {33, 20, {40, 30}, 1, true},
  };
  for (const ReductionCase& c : cases)
    for (int orientation = c.orientation; orientation <= (c.width == 33 ? 8 : c.orientation); ++orientation) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " orientation " +
                   std::to_string(orientation) + (c.passes ? " in passes" : ""));
      const Stored stored = randomPicture(c.width, c.height, c.width * 7 + c.height);
      const Picture reduced = reduce(stored, c.room, orientation, c.passes);
      EXPECT_EQ(reduced.pixels, plainBoxFilter(shown(stored, orientation), {reduced.width, reduced.height}).pixels);
    }
  // The fit keeps the shape as shown: rows and columns exchanged, a portrait fills the height.
  const Stored landscape = randomPicture(64, 48, 1);
  EXPECT_EQ(reduce(landscape, {320, 200}, 1, false).width, 320);
  EXPECT_EQ(reduce(landscape, {320, 200}, 6, false).width, 180);
  EXPECT_EQ(reduce(landscape, {320, 200}, 6, false).height, 200);
}

struct PngKind {
  const char* name;
  PngShape shape;
  // The stored bytes of pixel x of a row, from the 8-bit RGB the picture has there.
  std::function<void(const uint8_t* rgb, uint8_t* stored, int x)> store;
  bool viaStb;  // stb reads the same file to the same picture
};

// A picture of a few colours written as each kind of PNG gives the same reduced picture.
TEST(PictureDecoders, EveryKindOfPngGivesTheSamePicture) {
  const TemporaryFolder folder("merigraf-pictures");
  const int width = 203, height = 131;
  // Eight colours that every kind can hold: grey ones for the grey kinds, black and white for one bit.
  Stored picture{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t value = static_cast<uint8_t>((x / 13 + y / 7) % 2 * 255);
      picture.rgb.insert(picture.rgb.end(), {value, value, value});
    }
  const auto grey = [](const uint8_t* rgb, uint8_t* stored, int x) { stored[x] = rgb[0]; };
  const auto bit = [](const uint8_t* rgb, uint8_t* stored, int x) {
    if (x % 8 == 0) stored[x / 8] = 0;
    if (rgb[0]) stored[x / 8] |= static_cast<uint8_t>(0x80 >> x % 8);
  };
  const PngKind kinds[] = {
      {"RGB", {width, height, 8, PNG_COLOR_TYPE_RGB}, [](const uint8_t* rgb, uint8_t* s, int x) { std::copy_n(rgb, 3, s + 3 * x); }, true},
      {"RGB interlaced", {width, height, 8, PNG_COLOR_TYPE_RGB, true}, [](const uint8_t* rgb, uint8_t* s, int x) { std::copy_n(rgb, 3, s + 3 * x); }, true},
      {"RGB 16 bits", {width, height, 16, PNG_COLOR_TYPE_RGB},
       [](const uint8_t* rgb, uint8_t* s, int x) { for (int c = 0; c < 6; ++c) s[6 * x + c] = rgb[c / 2]; }, true},
      {"RGBA opaque", {width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA},
       [](const uint8_t* rgb, uint8_t* s, int x) { std::copy_n(rgb, 3, s + 4 * x); s[4 * x + 3] = 255; }, true},
      {"RGBA white, clear where black", {width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA},
       [](const uint8_t* rgb, uint8_t* s, int x) { std::fill_n(s + 4 * x, 3, 255); s[4 * x + 3] = rgb[0]; }, true},
      {"grey", {width, height, 8, PNG_COLOR_TYPE_GRAY}, grey, true},
      {"grey interlaced", {width, height, 8, PNG_COLOR_TYPE_GRAY, true}, grey, true},
      {"one bit", {width, height, 1, PNG_COLOR_TYPE_GRAY}, bit, true},
      {"one bit interlaced", {width, height, 1, PNG_COLOR_TYPE_GRAY, true}, bit, true},
  };
  const Picture expected = reduce(picture, {320, 200}, 1, false);
  // The program's own pictures of the screen say the shape of their pixels, 5:12 in the 640-pixel
  // mode, and fill that screen again through either decoder; taken as square they would be 83 high.
  const fs::path shaped = folder.path / "shaped.png";
  writePng(shaped, Picture{640, 200, std::vector<uint32_t>(640 * 200, 0xFFFFFF), 5, 12});
  PictureReduction throughStb;
  throughStb.room = {640, 200};
  throughStb.screenPixelHeight = 2.4;
  decodeWithStb(shaped, throughStb);
  EXPECT_EQ(throughStb.size.height, 200);
  EXPECT_EQ(importPicture(shaped, {640, 200}, 2.4).height, 200);
  for (const PngKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const fs::path file = folder.path / "kind.png";
    writePngRows(file, kind.shape, [&](int y, uint8_t* row) {
      for (int x = 0; x < width; ++x) kind.store(picture.pixel(x, y), row, x);
    });
    EXPECT_EQ(importPicture(file, {320, 200}, 1.2).pixels, expected.pixels);
    if (!kind.viaStb) continue;
    PictureReduction reduction;
    reduction.room = {320, 200};
    decodeWithStb(file, reduction);
    EXPECT_EQ(reducedPicture(reduction).pixels, expected.pixels) << "through stb";
  }
}

}  // namespace
