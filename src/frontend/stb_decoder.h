// Pictures decoded whole by stb_image, then handed to a reduction row by row: GIF and BMP, and
// in a build without libpng and libjpeg (the browser's) PNG and JPEG too.
#pragma once

#include <filesystem>

#include "frontend/picture_reduction.h"

// Raises PictureProblem for a file that is no picture stb reads, is cut short or is too large.
void decodeWithStb(const std::filesystem::path& path, PictureReduction& reduction);
