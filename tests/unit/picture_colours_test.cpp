// The diffusion against ImageMagick's Floyd-Steinberg dithering to the same colours (`convert
// IN -dither FloydSteinberg -remap COLOURS OUT`), on the pictures of tests/pictures in both
// modes: each result and the reduced picture are blurred alike in linear light, as the eye
// blends the screen's pixels from a little way off, and compared by the mean colour difference
// (CIE 1976 delta E). Ours is no worse on any of them. Beside that, the logo gets no halo (the
// white around it stays white) and a bar of a colour that no mix of the mode's colours makes
// comes out even, in one colour.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "frontend/picture_colours.h"
#include "frontend/picture_import.h"
#include "frontend/screen_picture.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

using Light = std::array<double, 3>;

double linearOf(double value) {
  const double v = value / 255;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

std::vector<Light> lightOf(const Picture& picture) {
  std::vector<Light> light;
  for (uint32_t colour : picture.pixels)
    light.push_back({linearOf(colour >> 16 & 0xFF), linearOf(colour >> 8 & 0xFF), linearOf(colour & 0xFF)});
  return light;
}

// A Gaussian blur of 1.5 pixels, the edges held.
std::vector<Light> blurred(const std::vector<Light>& light, int width, int height) {
  constexpr double sigma = 1.5;
  constexpr int reach = 5;
  std::array<double, 2 * reach + 1> kernel{};
  double total = 0;
  for (int i = -reach; i <= reach; ++i) total += kernel[i + reach] = std::exp(-i * i / (2 * sigma * sigma));
  for (double& k : kernel) k /= total;
  std::vector<Light> across(light.size()), both(light.size());
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<Light>& from = pass == 0 ? light : across;
    std::vector<Light>& to = pass == 0 ? across : both;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Light sum{};
        for (int i = -reach; i <= reach; ++i) {
          const int sx = pass == 0 ? std::clamp(x + i, 0, width - 1) : x;
          const int sy = pass == 1 ? std::clamp(y + i, 0, height - 1) : y;
          for (int c = 0; c < 3; ++c) sum[c] += kernel[i + reach] * from[size_t(sy) * width + sx][c];
        }
        to[size_t(y) * width + x] = sum;
      }
  }
  return both;
}

// CIE L*a*b* of linear sRGB light, white D65.
Light labOf(const Light& rgb) {
  const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
  const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
  const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double meanDifference(const Picture& original, const Picture& result) {
  const std::vector<Light> a = blurred(lightOf(original), original.width, original.height);
  const std::vector<Light> b = blurred(lightOf(result), result.width, result.height);
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const Light p = labOf(a[i]), q = labOf(b[i]);
    sum += std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
  }
  return sum / double(a.size());
}

struct Mode {
  int number;
  PictureSize room;
  double pixelHeight;
  std::vector<uint32_t> colours;
};

const Mode modes[] = {{1, {320, 200}, 1.2, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
                      {2, {640, 200}, 2.4, {0x000000, 0xFFFFFF}}};

class DiffusionComparison : public ::testing::Test {
 protected:
  const TemporaryFolder folder{"merigraf-dither"};
  const fs::path& root = folder.path;

  Picture imageMagick(const Picture& reduced, const std::vector<uint32_t>& colours) const {
    writePng(root / "reduced.png", reduced);
    writePng(root / "colours.png", Picture{static_cast<int>(colours.size()), 1, colours});
    const std::string command = std::string(MERIGRAF_IMAGEMAGICK) + " '" + (root / "reduced.png").string() +
                                "' -dither FloydSteinberg -remap '" + (root / "colours.png").string() + "' '" +
                                (root / "dithered.png").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return readPng(root / "dithered.png");
  }
};

Picture inColours(const Picture& reduced, const std::vector<uint32_t>& colours) {
  Picture result = reduced;
  const std::vector<int16_t> numbers = colourNumbers(reduced, colours, true);
  for (size_t i = 0; i < numbers.size(); ++i) result.pixels[i] = colours[numbers[i]];
  return result;
}

TEST_F(DiffusionComparison, NoWorseThanImageMagickOnAPhotographALogoAndColourBars) {
  std::cout << "mean delta E after the blur        ours  ImageMagick\n";
  for (const std::string name : {"photo-cat.jpg", "photo-coffee.jpg", "logo.png", "bars.png"})
    for (const Mode& mode : modes) {
      SCOPED_TRACE(name + " mode " + std::to_string(mode.number));
      const Picture reduced = importPicture(fs::path(MERIGRAF_PICTURES) / name, mode.room, mode.pixelHeight);
      const Picture ours = inColours(reduced, mode.colours), theirs = imageMagick(reduced, mode.colours);
      ASSERT_EQ(theirs.pixels.size(), reduced.pixels.size());
      const std::set<uint32_t> used(theirs.pixels.begin(), theirs.pixels.end());
      ASSERT_TRUE(std::includes(mode.colours.begin(), mode.colours.end(), used.begin(), used.end()))
          << "ImageMagick's result is in other colours";
      const double ourDifference = meanDifference(reduced, ours), theirDifference = meanDifference(reduced, theirs);
      std::cout << "  " << std::left << std::setw(18) << name << " mode " << mode.number << std::right << std::fixed
                << std::setprecision(2) << std::setw(10) << ourDifference << std::setw(10) << theirDifference << "\n";
      EXPECT_LE(ourDifference, theirDifference);
    }
}

// Where the logo's picture is white two pixels all round, the diffused logo is white too.
TEST_F(DiffusionComparison, TheLogoGetsNoHalo) {
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.number);
    const Picture reduced = importPicture(fs::path(MERIGRAF_PICTURES) / "logo.png", mode.room, mode.pixelHeight);
    const Picture ours = inColours(reduced, mode.colours);
    int halo = 0, clear = 0;
    for (int y = 0; y < reduced.height; ++y)
      for (int x = 0; x < reduced.width; ++x) {
        bool white = true;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const int sx = std::clamp(x + dx, 0, reduced.width - 1), sy = std::clamp(y + dy, 0, reduced.height - 1);
            white = white && reduced.pixels[size_t(sy) * reduced.width + sx] == 0xFFFFFF;
          }
        if (!white) continue;
        ++clear;
        if (ours.pixels[size_t(y) * reduced.width + x] != 0xFFFFFF) ++halo;
      }
    EXPECT_GT(clear, reduced.width * reduced.height / 2);
    EXPECT_EQ(halo, 0) << "of " << clear;
  }
}

// The top half of the bars: white, yellow, cyan, green, magenta, red, blue and black, 40 of 320
// pixels wide each, each left and right edge mixed with its neighbour left out.
TEST_F(DiffusionComparison, FlatBarsOfColoursNoMixMakesComeOutEven) {
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.number);
    const Picture reduced = importPicture(fs::path(MERIGRAF_PICTURES) / "bars.png", mode.room, mode.pixelHeight);
    const Picture ours = inColours(reduced, mode.colours);
    const int barWidth = reduced.width / 8;
    for (int bar = 0; bar < 8; ++bar) {
      std::set<uint32_t> colours;
      for (int y = 0; y < reduced.height / 2 - 1; ++y)
        for (int x = bar * barWidth + 2; x < (bar + 1) * barWidth - 2; ++x)
          colours.insert(ours.pixels[size_t(y) * ours.width + x]);
      EXPECT_EQ(colours.size(), 1u) << "bar " << bar;
    }
  }
}

}  // namespace
