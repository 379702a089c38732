// Diffusion works on light, not on the numbers of the file: a pattern of half black and half
// white pixels gives half the light of white, which the file writes as 188, not 128. So each
// colour is made linear before it is compared and its error is spread (Floyd and Steinberg's
// shares: 7/16 on along the row, 3/16, 5/16 and 1/16 to the row below), the rows taken in turn
// from the left and from the right so that the error does not drift one way. Two bounds keep
// the error where it belongs:
// - what a pixel is to show is held within what the screen can show, black to full light in each
//   channel: a colour no mix of the mode's colours makes (a pure blue among cyan, magenta and
//   white) would otherwise pile up its error and pour it out past the edge of its area as halos;
// - only part of the error is handed on, so an even area near one of the colours settles on it
//   instead of being strewn with a few dots of the others.
#include "frontend/picture_colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Rgb = std::array<float, 3>;

// The part of a pixel's error that its neighbours take.
constexpr float carried = 0.95f;

float linearOf(int value) {
  const double v = value / 255.0;
  return static_cast<float>(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
}

const std::array<float, 256>& linearTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> values{};
    for (int i = 0; i < 256; ++i) values[i] = linearOf(i);
    return values;
  }();
  return table;
}

Rgb channelsOf(uint32_t colour) { return {float(colour >> 16 & 0xFF), float(colour >> 8 & 0xFF), float(colour & 0xFF)}; }

Rgb lightOf(uint32_t colour) {
  const std::array<float, 256>& linear = linearTable();
  return {linear[colour >> 16 & 0xFF], linear[colour >> 8 & 0xFF], linear[colour & 0xFF]};
}

int16_t nearest(const Rgb& wanted, const std::vector<Rgb>& colours) {
  int16_t best = 0;
  float bestDistance = 0;
  for (size_t colour = 0; colour < colours.size(); ++colour) {
    float distance = 0;
    for (int c = 0; c < 3; ++c) distance += (wanted[c] - colours[colour][c]) * (wanted[c] - colours[colour][c]);
    if (colour == 0 || distance < bestDistance) {
      best = static_cast<int16_t>(colour);
      bestDistance = distance;
    }
  }
  return best;
}

// Without diffusion a pixel takes the colour that looks nearest, judged on the file's numbers,
// which follow what the eye sees more closely than light does.
std::vector<int16_t> nearestColours(const Picture& picture, const std::vector<uint32_t>& colours) {
  std::vector<Rgb> shown;
  for (uint32_t colour : colours) shown.push_back(channelsOf(colour));
  std::vector<int16_t> numbers;
  for (uint32_t pixel : picture.pixels) numbers.push_back(nearest(channelsOf(pixel), shown));
  return numbers;
}

std::vector<int16_t> diffusedColours(const Picture& picture, const std::vector<uint32_t>& colours) {
  std::vector<Rgb> shown;
  for (uint32_t colour : colours) shown.push_back(lightOf(colour));
  const int width = picture.width;
  std::vector<int16_t> numbers(picture.pixels.size());
  // The errors handed to this row and the next, one pixel of margin each side.
  std::vector<Rgb> thisRow(size_t(width) + 2), nextRow(size_t(width) + 2);
  for (int y = 0; y < picture.height; ++y) {
    std::fill(nextRow.begin(), nextRow.end(), Rgb{});
    const bool leftward = y % 2 == 1;
    const int step = leftward ? -1 : 1;
    for (int i = 0; i < width; ++i) {
      const int x = leftward ? width - 1 - i : i;
      const Rgb light = lightOf(picture.pixels[size_t(y) * width + x]);
      Rgb wanted;
      for (int c = 0; c < 3; ++c) wanted[c] = std::clamp(light[c] + thisRow[x + 1][c], 0.0f, 1.0f);
      const int16_t number = nearest(wanted, shown);
      numbers[size_t(y) * width + x] = number;
      for (int c = 0; c < 3; ++c) {
        const float error = (wanted[c] - shown[number][c]) * carried;
        thisRow[x + 1 + step][c] += error * 7 / 16;
        nextRow[x + 1 - step][c] += error * 3 / 16;
        nextRow[x + 1][c] += error * 5 / 16;
        nextRow[x + 1 + step][c] += error * 1 / 16;
      }
    }
    std::swap(thisRow, nextRow);
  }
  return numbers;
}

}  // namespace

std::vector<int16_t> colourNumbers(const Picture& picture, const std::vector<uint32_t>& colours, bool diffuse) {
  return diffuse ? diffusedColours(picture, colours) : nearestColours(picture, colours);
}
