// Pictures as sets of lit pixels, and the quarter turns that the turn tests expect of them.
#pragma once

#include <initializer_list>
#include <set>
#include <tuple>
#include <utility>

using Pixel = std::tuple<int, int, int>;  // x, y, colour
using Pixels = std::set<Pixel>;

// Pixel (x, y) turned a quarter clockwise about (px, py), `quarters` times.
inline Pixels turned(const Pixels& figure, int px, int py, int quarters) {
  Pixels result;
  for (auto [x, y, colour] : figure) {
    for (int k = 0; k < quarters; ++k) std::tie(x, y) = std::pair{px - (y - py), py + (x - px)};
    result.insert({x, y, colour});
  }
  return result;
}

inline Pixels joined(std::initializer_list<Pixels> parts) {
  Pixels all;
  for (const Pixels& part : parts) all.insert(part.begin(), part.end());
  return all;
}
