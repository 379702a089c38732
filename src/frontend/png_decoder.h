// PNG pictures read with libpng row by row into a reduction, interlaced ones pass by pass.
#pragma once

#include <filesystem>

#include "frontend/picture_reduction.h"

// Raises PictureProblem for a file that is no PNG, is cut short or is too large.
void decodePng(const std::filesystem::path& path, PictureReduction& reduction);
