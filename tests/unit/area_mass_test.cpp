// The area and the mass held against the sums of the description, made pixel by pixel in single
// precision in their own order, on random screens in both modes: zones over the whole drawing
// area and at its edges, middles between pixels, densities of both signs, and crowded screens
// whose sums leave the halves that a single holds exactly.
#include "calculate/area_mass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/basic_numbers.h"
#include "random_screens.h"
#include "session/function_table.h"
#include "test_support.h"

namespace {

struct Zone {
  int16_t mode;
  double lit;
  float left, top, right, bottom;
};

struct Sums {
  float count = 0, sumX = 0, sumY = 0;
};

Sums sumsByPixels(const Picture& picture, const Zone& z, int colour) {
  const float midX = (z.right + z.left) * 0.5f, midY = (z.bottom + z.top) * 0.5f;
  Sums sums;
  for (int x = cint(z.left); x <= cint(z.right); ++x)
    for (int y = cint(z.top); y <= cint(z.bottom); ++y)
      if (x >= 0 && x < picture.width && y >= 0 && y < 200 && picture.at(x, y) == colour) {
        sums.count = sums.count + 1;
        sums.sumX = (x + sums.sumX) - midX;
        sums.sumY = (y + sums.sumY) - midY;
      }
  return sums;
}

struct Result {
  float value, centreY;
  int16_t centreX;
};

Result resultOf(const Zone& z, const Sums& sums, float w) {
  if (w == 0) return {0, z.top, cint(z.left)};
  const float midX = (z.right + z.left) * 0.5f, midY = (z.bottom + z.top) * 0.5f;
  return {divideReal(w, 1.0f) * 1.0f, std::clamp(sums.sumY / w + midY, -32768.0f, 32767.0f),
          cint(std::clamp(sums.sumX / w + midX, -32768.0f, 32767.0f))};
}

std::string described(const Zone& z) {
  return "mode " + std::to_string(z.mode) + " zone " + std::to_string(z.left) + "," +
         std::to_string(z.top) + " to " + std::to_string(z.right) + "," + std::to_string(z.bottom);
}

void expectResult(const Result& actual, const Result& expected, const std::string& what) {
  EXPECT_EQ(actual.value, expected.value) << what;
  EXPECT_EQ(actual.centreX, expected.centreX) << what;
  EXPECT_EQ(actual.centreY, expected.centreY) << what;
}

// The calculation run on the program as the key F5 runs it with the second corner pending.
Result calculated(Program& p, const Zone& z, const char* option, const std::string& keys) {
  SessionState& s = p.state;
  s.screenRatio = 1, s.scale = 1, s.statusFormat = "####.#", s.pagesValid = 1;
  s.cursorBlock = CursorBlock{int16_t(bitsPerPixel(p.machine.display)), 1, 0};
  for (int k = 1; k <= 4; ++k)
    captureBlock(p.machine, 0, int16_t(48 * (k - 1)), int16_t(screenWidth(p.machine.display) - 1),
                 int16_t(48 * k - 1), pageBlock(s, k));
  s.calculate.calcOption = option;
  s.calculate.secondCornerPending = 1;
  s.anchorX = z.left, s.anchorY = z.top;
  s.cursorX = int16_t(z.right), s.cursorY = z.bottom;
  feed(p.machine, keys + "x");
  try {
    calculateRow.body(p);
  } catch (const Resume&) {
  } catch (const PlatformError&) {  // a centre off the screen, for the cursor image
  }
  return {s.calculate.resultValue, s.centreY, s.centreX};
}

const Zone zones[] = {
    {1, 0.5, 0, 0, 319, 191},     {2, 0.5, 0, 0, 639, 191},   {1, 0.2, 17, 3, 203, 150},
    {2, 0.1, 5, 100, 630, 191},   {1, 0.9, 300, 0, 319, 191}, {2, 0.5, 0, 0.5f, 7, 191},
    {1, 0.5, 10, 20.3f, 300, 60}, {2, 0, 0, 0, 639, 191},     {2, 1, 0, 0, 639, 191},
    {1, 0.02, 0, 0, 0, 0},        {2, 0.5, 1, 1, 638, 190},
};

// Zones that reach the text of row 25 or past the screen's edges, for the sums alone.
const Zone edgeZones[] = {
    {2, 0.9, 0, 0, 639, 199}, {1, 0.5, -3, -2, 330, 205}, {2, 0.7, 600, 150, 700, 260}};

// Crowded screens in the 640-pixel mode take the sums past the halves that a single holds: there
// every step of the scan rounds, and only the scan's own order gives its sums.
TEST(AreaMassOnRandomScreens, TheSumsAreThoseOfTheScanPixelByPixel) {
  std::vector<Zone> all(std::begin(zones), std::end(zones));
  all.insert(all.end(), std::begin(edgeZones), std::end(edgeZones));
  unsigned seed = 90;
  for (const Zone& z : all)
    for (int16_t colour = -1; colour < 5; ++colour) {
      auto p = programOnRandomScreen(z.mode, ++seed, z.lit);
      const Sums expected = sumsByPixels(pictureOf(p->machine), z, colour);
      SessionState& s = p->state;
      s.anchorX = z.left, s.anchorY = z.top, s.farCornerX = z.right, s.farCornerY = z.bottom;
      const ZoneSums actual = colourSums(*p, colour);
      const std::string what = described(z) + " colour " + std::to_string(colour);
      EXPECT_EQ(actual.pixelCount, expected.count) << what;
      EXPECT_EQ(actual.sumX, expected.sumX) << what;
      EXPECT_EQ(actual.sumY, expected.sumY) << what;
    }
}

TEST(AreaMassOnRandomScreens, TheAreaMatchesTheSumsPixelByPixel) {
  unsigned seed = 20;
  for (const Zone& z : zones)
    for (int16_t colour = 0; colour < (z.mode == 1 ? 4 : 2); ++colour) {
      auto p = programOnRandomScreen(z.mode, ++seed, z.lit);
      const Picture picture = pictureOf(p->machine);
      p->state.currentColour = colour;
      const Sums sums = sumsByPixels(picture, z, colour);
      const Result expected = resultOf(z, sums, sums.count);
      expectResult(calculated(*p, z, "a", ""), expected,
                   described(z) + " colour " + std::to_string(colour));
    }
}

TEST(AreaMassOnRandomScreens, TheMassMatchesTheSumsPixelByPixel) {
  const int16_t densities[][4] = {{1, 2, 3, 4}, {0, 5, 0, -2}, {3, -3, 0, 7}, {0, 0, 0, 0}};
  unsigned seed = 60;
  for (const Zone& z : zones)
    for (const auto& d : densities) {
      auto p = programOnRandomScreen(z.mode, ++seed, z.lit);
      const Picture picture = pictureOf(p->machine);
      float total = 0, momentX = 0, momentY = 0;
      std::string keys;
      for (int c = 0; c < 4 / z.mode; ++c) {
        keys += std::to_string(d[c]) + "{Enter}";
        if (d[c] == 0) continue;
        const Sums sums = sumsByPixels(picture, z, c);
        total = d[c] * sums.count + total;
        momentX = d[c] * sums.sumX + momentX;
        momentY = d[c] * sums.sumY + momentY;
      }
      const Result expected = resultOf(z, {total, momentX, momentY}, total);
      const std::string what = described(z) + " densities " + keys;
      expectResult(calculated(*p, z, "m", keys), expected, what);
      EXPECT_EQ(p->state.currentColour, 1) << what;
    }
}

}  // namespace
