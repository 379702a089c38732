// Pictures in: a PNG, JPEG, GIF or BMP file reduced to the size it takes on the screen, read by
// the decoder of its format, which the file's extension chooses.
#pragma once

#include <filesystem>

#include "frontend/picture_reduction.h"
#include "frontend/screen_picture.h"

// The picture fitted into `room` keeping its shape on the 4:3 monitor, where a screen pixel is
// `screenPixelHeight` times as tall as it is wide, each pixel the average of what it covers.
// Raises PictureProblem for a file that cannot be read as a picture of its kind.
Picture importPicture(const std::filesystem::path& path, PictureSize room, double screenPixelHeight);
