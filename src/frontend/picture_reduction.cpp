// The box filter: a pixel of the reduced picture is the average of the stored pixels it covers,
// each counted by the part of it that lies inside. Along an axis those parts are whole numbers
// (the axis measured in units of 1 / (stored count x reduced count)), so the sums are exact and
// each reduced pixel's parts add up to the stored count.
#include "frontend/picture_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Orientation {
  bool transposed;    // stored rows run down the picture shown
  bool mirrorAlong;   // the reduced axis along the stored rows runs backwards
  bool mirrorAcross;  // the one across them does
};

// Indexed by the EXIF orientation, 1 to 8.
constexpr std::array<Orientation, 9> orientations{{{false, false, false},
                                                   {false, false, false},
                                                   {false, true, false},
                                                   {false, true, true},
                                                   {false, false, true},
                                                   {true, false, false},
                                                   {true, false, true},
                                                   {true, true, true},
                                                   {true, true, false}}};

const Orientation& orientationOf(int orientation) {
  return orientations[orientation >= 1 && orientation <= 8 ? orientation : 1];
}

std::string sizeText(int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

// The largest size within the room that keeps the picture's shape on the 4:3 monitor, where a
// screen pixel is `pixelHeight` times as tall as it is wide.
PictureSize fittedSize(double width, double height, PictureSize room, double pixelHeight) {
  const double scale = std::min(room.width / width, room.height * pixelHeight / height);
  return {std::clamp(static_cast<int>(std::lround(width * scale)), 1, room.width),
          std::clamp(static_cast<int>(std::lround(height * scale / pixelHeight)), 1, room.height)};
}

// Along an axis of `from` stored pixels and `to` reduced ones, stored pixel i covers
// [i x to, (i + 1) x to) and reduced pixel j covers [j x from, (j + 1) x from).
Cover coverOf(int j, int64_t from, int64_t to) {
  Cover cover;
  const int64_t start = j * from, end = start + from;
  cover.first = static_cast<int>(start / to);
  cover.last = static_cast<int>((end - 1) / to);
  cover.firstPart = static_cast<uint32_t>(std::min((cover.first + 1) * to, end) - start);
  cover.lastPart = static_cast<uint32_t>(end - cover.last * to);  // used only where last > first
  return cover;
}

// The sums of one reduced pixel over the stored pixels of a row that lie in its cover: the
// pixels x = firstX + k x stepX, k < count, the k-th at rgb + 3k.
void coverSums(const Cover& cover, uint64_t whole, const uint8_t* rgb, int firstX, int stepX, int count,
               uint64_t* sum) {
  const int lastX = firstX + (count - 1) * stepX;
  if (stepX == 1 && cover.first < cover.last && cover.first >= firstX && cover.last <= lastX) {
    // A whole row: the pixels between first and last added up alone, since they all count whole.
    const uint8_t* first = rgb + size_t(cover.first - firstX) * 3;
    const uint8_t* last = rgb + size_t(cover.last - firstX) * 3;
    std::array<uint64_t, 3> between{};
    const uint8_t* pixel = first + 3;
    // Four pixels a step, each channel a sum of its own: seven times the speed of one a step.
    for (; pixel + 12 <= last; pixel += 12)
      for (int c = 0; c < 3; ++c) between[c] += pixel[c] + pixel[c + 3] + pixel[c + 6] + pixel[c + 9];
    for (; pixel < last; pixel += 3)
      for (int c = 0; c < 3; ++c) between[c] += pixel[c];
    for (int c = 0; c < 3; ++c)
      sum[c] += uint64_t(cover.firstPart) * first[c] + uint64_t(cover.lastPart) * last[c] + whole * between[c];
    return;
  }
  const int from = std::max(cover.first, firstX), to = std::min(cover.last, lastX);
  for (int x = from + (stepX - (from - firstX) % stepX) % stepX; x <= to; x += stepX) {
    const uint64_t part = x == cover.first ? cover.firstPart : x == cover.last ? cover.lastPart : whole;
    const uint8_t* pixel = rgb + size_t(x - firstX) / stepX * 3;
    for (int c = 0; c < 3; ++c) sum[c] += part * pixel[c];
  }
}

}  // namespace

PictureSize fitPicture(PictureReduction& reduction, const PictureHeader& header, int64_t mostPixels) {
  if (header.width <= 0 || header.height <= 0) throw PictureProblem("a picture of no pixels");
  if (header.width > mostPixels / header.height)
    throw PictureProblem("a picture of " + sizeText(header.width, header.height) + " pixels, more than the " +
                         std::to_string(mostPixels) + " the converter takes");
  const bool transposed = orientationOf(header.orientation).transposed;
  const double storedWidth = double(header.width) * header.pixelWidth;
  const double storedHeight = double(header.height) * header.pixelHeight;
  reduction.orientation = header.orientation;
  reduction.size = transposed ? fittedSize(storedHeight, storedWidth, reduction.room, reduction.screenPixelHeight)
                              : fittedSize(storedWidth, storedHeight, reduction.room, reduction.screenPixelHeight);
  return reduction.size;
}

PictureSize reducedAsStored(const PictureReduction& reduction) {
  const PictureSize size = reduction.size;
  return orientationOf(reduction.orientation).transposed ? PictureSize{size.height, size.width} : size;
}

void startRows(PictureReduction& r, int width, int height) {
  const int alongCount = orientationOf(r.orientation).transposed ? r.size.height : r.size.width;
  r.rowWidth = width;
  r.rowCount = height;
  r.covers.clear();
  for (int j = 0; j < alongCount; ++j) r.covers.push_back(coverOf(j, width, alongCount));
  r.line.assign(size_t(alongCount) * 3, 0);
  r.sums.assign(size_t(r.size.width) * r.size.height * 3, 0);
}

void addRow(PictureReduction& r, int y, const uint8_t* rgb, int firstX, int stepX, int count) {
  const Orientation& turn = orientationOf(r.orientation);
  const int alongCount = static_cast<int>(r.covers.size());
  const int acrossCount = turn.transposed ? r.size.width : r.size.height;
  std::fill(r.line.begin(), r.line.end(), 0);
  for (int j = 0; j < alongCount; ++j)
    coverSums(r.covers[j], uint64_t(alongCount), rgb, firstX, stepX, count,
              &r.line[size_t(turn.mirrorAlong ? alongCount - 1 - j : j) * 3]);
  // The row's sums go to the reduced rows it covers (to the columns, where stored rows run down).
  const int64_t start = int64_t(y) * acrossCount, end = start + acrossCount, from = r.rowCount;
  for (int64_t k = start / from; k * from < end; ++k) {
    const double part = double(std::min(end, (k + 1) * from) - std::max(start, k * from));
    const int to = turn.mirrorAcross ? acrossCount - 1 - int(k) : int(k);
    for (int j = 0; j < alongCount; ++j) {
      const size_t cell = turn.transposed ? size_t(j) * r.size.width + to : size_t(to) * r.size.width + j;
      for (int c = 0; c < 3; ++c) r.sums[cell * 3 + c] += double(r.line[size_t(j) * 3 + c]) * part;
    }
  }
}

Picture reducedPicture(const PictureReduction& r) {
  const double covered = double(r.rowWidth) * r.rowCount;
  Picture picture{r.size.width, r.size.height, std::vector<uint32_t>(size_t(r.size.width) * r.size.height)};
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    uint32_t colour = 0;
    for (int c = 0; c < 3; ++c)
      colour = colour << 8 | static_cast<uint32_t>(std::clamp(std::lround(r.sums[i * 3 + c] / covered), 0L, 255L));
    picture.pixels[i] = colour;
  }
  return picture;
}

void coverOnBlack(const uint8_t* rgba, uint8_t* rgb, int count) {
  for (int i = 0; i < count; ++i, rgba += 4, rgb += 3)
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(rgba[c] * rgba[3] / 255);
}
