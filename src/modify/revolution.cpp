// The revolution. Each slice is taken off the screen before its copies are drawn, and the copies
// are put in Or mode: they never erase what is drawn, and the background of a slice draws nothing.
// The angles advance in whole degrees, as 16-bit integers.
#include "modify/revolution.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "modify/slices.h"
#include "platform/basic_numbers.h"
#include "platform/display.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "platform/tone.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr float radiansPerDegree = 0.017453f;
constexpr int16_t lastScreenRow = 199;

// The whole-degree angle step of a count of segments; 0 when it rounds to 0 or leaves the 16-bit
// range, both of which leave the angle loop without a step it can take.
int16_t wholeDegreeStep(float segments) {
  const float step = divideReal(360, segments);
  if (!(std::abs(step) >= 0.5f && std::abs(step) < 32767.5f)) return 0;
  return cint(step);
}

// Every question keeps to row 25: a line end there would scroll the profile up before it is read.
float askSegments(Program& p) {
  for (;;) {
    clearPromptArea(p);
    const auto segments =
        static_cast<float>(readNumberInRow(p.machine, "Enter # of segments in rotation"));
    if (wholeDegreeStep(segments) != 0) return segments;
    beep(p.machine);
  }
}

bool askHorizontalAxis(Program& p) {
  clearPromptArea(p);
  printText(p.machine, "Is axis vert. or horiz.");
  return waitKey(p.machine) == "h";
}

float askDip(Program& p) {
  clearPromptArea(p);
  return static_cast<float>(readNumberInRow(p.machine, "Enter dip angle"));
}

// One axis and the rectangle around its profile, as the slices see them: for a vertical axis the
// slices are columns, `axis` is the axis column, `first` and `last` are the rectangle's left and
// right edges and `from` and `to` its top and bottom; for a horizontal axis the same with rows.
struct AxisFrame {
  float axis;
  float& first;
  float& last;
  float& from;
  float& to;
};

// Every slice is copied at the same angles, so their cosines and sines are worked out once.
struct CopyAngle {
  float cosine, sine;
};

// The angles a = step, 2 step, ... up to end.
std::vector<CopyAngle> copyAngles(int16_t step, int16_t end) {
  assert(step != 0);
  std::vector<CopyAngle> angles;
  for (int a = step; step > 0 ? a <= end : a >= end; a += step) {
    const float t = static_cast<float>(a) * radiansPerDegree;
    angles.push_back({std::cos(t), std::sin(t)});
  }
  return angles;
}

struct CopyPlace {
  int16_t at, from;
};

// A whole offset added to a position and rounded. On a whole position, as marks and pivots almost
// always are, the sum is exact and needs no rounding.
int16_t offsetPosition(int16_t offset, float position) {
  if (position == std::floor(position) && std::abs(position) < 32768) {
    const int sum = offset + static_cast<int>(position);
    if (sum >= INT16_MIN && sum <= INT16_MAX) return static_cast<int16_t>(sum);
  }
  return cint(offset + position);
}

// Where the copy at `angle` of a slice at distance r, with minor half-axis h, goes.
CopyPlace copyPlace(const CopyAngle& angle, float r, float h, const AxisFrame& frame) {
  const int16_t along = cint(angle.cosine * r);
  const int16_t across = cint(angle.sine * h);
  return {offsetPosition(along, frame.axis), offsetPosition(across, frame.from)};
}

void drawCopies(ScreenColumns& columns, const ColumnSlice& held,
                const std::vector<CopyPlace>& places, size_t count) {
  for (size_t k = 0; k < count; ++k)
    putSlice(columns, places[k].at, places[k].from, held, PutMode::Or);
}

// A row moved `pixels` places into its first screen byte: as many blank pixels before it. The
// bytes of a line block past its row are never drawn, so the row is moved a whole word at a time.
LineBlock movedInto(const LineBlock& row, int pixels, int bits) {
  const int shift = pixels * bits, size = (row[0] + 7) / 8;
  LineBlock moved;
  moved[0] = static_cast<int16_t>(row[0] + shift);
  moved[1] = 1;
  const auto* from = reinterpret_cast<const uint8_t*>(row.data()) + 4;
  auto* to = reinterpret_cast<uint8_t*>(moved.data()) + 4;
  uint64_t previous = 0;
  for (int i = 0; i <= size; i += 8) {
    const uint64_t word = loadRowWord(from + i);
    storeRowWord(to + i, word >> shift | previous << (64 - shift));
    previous = word;
  }
  return moved;
}

// The copies of a row are put in Or mode, where the blank bits of a block draw nothing, so a copy
// may be put from the start of the screen byte it begins in, with as many blank pixels before it:
// the row is moved once to each place in a byte where copies begin, not again at every copy. A
// copy off the screen fails as its own placement would.
void drawCopies(CopyRows& rows, const LineBlock& held, const std::vector<CopyPlace>& places,
                size_t count) {
  const int bits = rows.copy.bitsPerPixel;
  std::array<std::optional<LineBlock>, 8> movedRows;
  for (size_t k = 0; k < count; ++k) {
    const CopyPlace& place = places[k];
    const int inByte = place.from >= 0 ? place.from & (8 / bits - 1) : 0;
    if (inByte == 0 || !sliceFits(rows, place.at, place.from, held)) {
      putSlice(rows, place.at, place.from, held, PutMode::Or);
      continue;
    }
    if (!movedRows[inByte]) movedRows[inByte] = movedInto(held, inByte, bits);
    putSlice(rows, place.at, static_cast<int16_t>(place.from - inByte), *movedRows[inByte],
             PutMode::Or);
  }
}

// The copies of one slice. Their places are all worked out before the first is drawn, so that
// the roundings of one copy need not wait for the drawing of the last; a place that no 16-bit
// position holds fails only after the copies before it are drawn.
template <typename Slices, typename Held>
void copySlice(Slices& slices, const Held& held, const AxisFrame& frame, float r, float h,
               const std::vector<CopyAngle>& angles, std::vector<CopyPlace>& places) {
  places.resize(angles.size());
  size_t placed = 0;
  try {
    for (; placed < angles.size(); ++placed)
      places[placed] = copyPlace(angles[placed], r, h, frame);
  } catch (const PlatformError&) {
    drawCopies(slices, held, places, placed);
    throw;
  }
  drawCopies(slices, held, places, places.size());
}

// A profile on the far side of the axis (at or past it) is taken from the rectangle's far edge
// back toward it, the nearest slice first, and turned the other way round. The step is first
// converted where the first slice's copies are drawn.
template <typename Slices, typename Held>
void revolveAbout(Slices& slices, Held& held, const AxisFrame& frame, float segments, float dip) {
  float step = 360 / segments, end = 360;
  int16_t dir = 1;
  if (frame.axis >= frame.last) {
    std::swap(frame.first, frame.last);
    step = -step;
    end = -end;
    dir = -1;
  }
  const float dipSine = std::sin(dip * radiansPerDegree);
  const int16_t firstSlice = cint(frame.first), lastSlice = cint(frame.last);
  std::optional<std::vector<CopyAngle>> angles;
  std::vector<CopyPlace> places;
  for (int16_t at = firstSlice; dir > 0 ? at <= lastSlice : at >= lastSlice;
       at = static_cast<int16_t>(at + dir)) {
    captureSlice(slices, at, cint(frame.from), cint(frame.to), held);
    putSlice(slices, at, cint(frame.from), held, PutMode::Xor);
    const float r = std::abs(at - frame.axis);
    if (!angles) angles = copyAngles(cint(step), cint(end));
    copySlice(slices, held, frame, r, dipSine * r, *angles, places);
  }
}

}  // namespace

// Rows are moved in the screen captured whole, columns in the screen held by columns: a copy may
// land on any row, so every row is held.
void revolveSlices(Program& p, float segments, bool horizontalAxis, float dip) {
  SessionState& s = p.state;
  if (horizontalAxis) {
    onScreenCopy(p.machine, [&](ScreenCopy& screen) {
      CopyRows rows{screen};
      revolveAbout(rows, s.lineBlock,
                   {s.mods.pivotY, s.anchorY, s.farCornerY, s.anchorX, s.farCornerX}, segments,
                   dip);
    });
  } else {
    workByColumns(p.machine, lastScreenRow, [&](ScreenColumns& columns) {
      ColumnSlice held;
      revolveAbout(columns, held, {s.mods.pivotX, s.anchorX, s.farCornerX, s.anchorY, s.farCornerY},
                   segments, dip);
    });
  }
}

void revolve(Program& p) {
  const float segments = askSegments(p);
  const bool horizontalAxis = askHorizontalAxis(p);
  const float dip = askDip(p);
  revolveSlices(p, segments, horizontalAxis, dip);
  resumeAt(ResumePoint::confirmResult);
}
