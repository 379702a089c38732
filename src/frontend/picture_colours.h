// A picture in a screen mode's colours: each pixel the colour number of the nearest, or with
// diffusion a pattern of them whose light, seen from a little way off, is the picture's.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/screen_picture.h"

// `colours` are the mode's colours as the screen shows them, colour number by colour number.
std::vector<int16_t> colourNumbers(const Picture& picture, const std::vector<uint32_t>& colours, bool diffuse);
