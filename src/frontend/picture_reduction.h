// A picture reduced to the size it takes on the screen while it is read: a decoder tells what
// the file's header says, then hands over the picture's rows one by one, and each pixel goes into
// the box filter's sums of the pixels of the reduced picture that it covers. So no picture is
// held whole, however large: the memory is one row of the file and the sums of the screen.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/screen_picture.h"

// The most pixels a picture may have: a decoder that reads row by row takes up to 2^30 (a
// gigapixel); one that decodes the whole picture at once holds 4 bytes a pixel, so it takes up
// to 2^25. Checked from the header before anything large is allocated.
constexpr int64_t mostStreamedPixels = int64_t(1) << 30;
constexpr int64_t mostWholePixels = int64_t(1) << 25;

struct PictureSize {
  int width = 0, height = 0;
};

// What a picture file's header says.
struct PictureHeader {
  int64_t width = 0, height = 0;  // as stored
  // The shape of a stored pixel on the 4:3 monitor, as a PNG's pHYs may give it.
  int pixelWidth = 1, pixelHeight = 1;
  // As the EXIF tag counts: 1 shown as stored, 2 mirrored, 3 turned half round, 4 mirrored top
  // to bottom, 5 to 8 with rows and columns exchanged (6 a quarter turn clockwise, 8 anticlockwise).
  int orientation = 1;
};

// Why a picture cannot be read; the converter names the file before it.
struct PictureProblem : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The stored pixels that one pixel of the reduced picture covers along the stored rows: the
// first and the last, and how much of each lies inside it (those between lie inside whole).
struct Cover {
  int first = 0, last = 0;
  uint32_t firstPart = 0, lastPart = 0;
};

struct PictureReduction {
  PictureSize room;                // the screen's pixels
  double screenPixelHeight = 1.2;  // a screen pixel's height to its width on the monitor
  PictureSize size;                // the reduced picture, once the header is read
  int orientation = 1;
  int rowWidth = 0, rowCount = 0;  // of the rows as decoded
  std::vector<Cover> covers;       // one a pixel of the reduced axis along the stored rows
  std::vector<uint64_t> line;      // one stored row's sums, 3 channels a pixel of that axis
  std::vector<double> sums;        // the reduced picture's sums, 3 channels a pixel, rows top to bottom
};

// The picture the header describes fitted into the room (the largest size that keeps its
// shape on the monitor), or a PictureProblem if it has no pixels or more than `mostPixels`.
PictureSize fitPicture(PictureReduction& reduction, const PictureHeader& header, int64_t mostPixels);

// The reduced picture's size in the orientation stored: the least that a decoder which reduces
// while it decodes may reduce to.
PictureSize reducedAsStored(const PictureReduction& reduction);

// The size of the rows that the decoder hands over, in the orientation stored: the header's, or
// less where the decoder reduces while it decodes (as JPEG's does by eighths). Called once,
// after fitPicture.
void startRows(PictureReduction& reduction, int width, int height);

// Stored row y, 8-bit RGB: `count` pixels for the columns firstX, firstX + stepX, ... (an
// interlaced PNG's passes; the whole row is 0, 1, rowWidth).
void addRow(PictureReduction& reduction, int y, const uint8_t* rgb, int firstX, int stepX, int count);
inline void addRow(PictureReduction& reduction, int y, const uint8_t* rgb) {
  addRow(reduction, y, rgb, 0, 1, reduction.rowWidth);
}

// The reduced picture once every row is in: each pixel the average of what it covers.
Picture reducedPicture(const PictureReduction& reduction);

// RGBA to RGB as it shows over the black of colour 0.
void coverOnBlack(const uint8_t* rgba, uint8_t* rgb, int count);
