// JPEG pictures read with libjpeg row by row into a reduction, reduced by eighths already while
// they are decoded, and turned as their EXIF orientation says.
#pragma once

#include <filesystem>

#include "frontend/picture_reduction.h"

// Raises PictureProblem for a file that is no JPEG, is cut short or is too large.
void decodeJpeg(const std::filesystem::path& path, PictureReduction& reduction);
