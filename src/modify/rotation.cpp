// Turning and scaling. The pixel list runs from word 10000 of figureBlock downward and stores
// each row number once, before the row's pixels, so a long figure costs the held block from its
// end rather than a store of its own. Positions are single-precision and rounded as the machine
// rounds, in the order written here: the rounding decides where every pixel lands.
#include "modify/rotation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "modify/screen_copy.h"
#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "session/cursor_image.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr int listTop = 10000;
constexpr int allColoursWord = 10001;  // nonzero: the list holds colours 1 to 3
constexpr int16_t lowestEntry = 2;      // a pass ends when the list goes below it
constexpr int16_t nextColourEntry = 800;

// --- the pixel list ---

void store(SessionState& s, int16_t value) {
  s.figureBlock[s.turn.pixelListNext] = value;
  --s.turn.pixelListNext;
}

int16_t rowEntry(int y) { return static_cast<int16_t>(-(y + 1)); }

// --- the scan ---

constexpr uint64_t firstBits = 0xAAAAAAAAAAAAAAAAull;  // the first bit of each two-bit pixel

// The pixels of colour c among those of a row word, each at its first bit.
uint64_t colourMatches(uint64_t word, int bits, int16_t colour) {
  if (bits == 1) return colour == 1 ? word : colour == 0 ? ~word : 0;
  const uint64_t high = word & firstBits, low = word << 1 & firstBits;
  switch (colour) {
    case 0: return firstBits & ~(high | low);
    case 1: return low & ~high;
    case 2: return high & ~low;
    case 3: return high & low;
    default: return 0;
  }
}

// The bits of row word k that belong to the pixels from `left` to `right`.
uint64_t columnsOfWord(int k, int bits, int left, int right) {
  const int low = std::clamp(left * bits - 64 * k, 0, 64),
            high = std::clamp((right + 1) * bits - 64 * k, 0, 64);
  if (low >= high) return 0;
  return (high == 64 ? ~0ull : ~(~0ull >> high)) & (~0ull >> low);
}

// The erase colour as setPixel takes it, rounded at the first pixel erased: a colour out of range
// fails there, before anything is erased.
uint8_t eraseValue(Program& p, int16_t x, int16_t y) {
  const int16_t colour = cint(p.state.eraseColour);
  if (colour < 0 || colour > 3) setPixel(p.machine, x, y, colour);
  return static_cast<uint8_t>(colour & ((1 << bitsPerPixel(p.machine.display)) - 1));
}

struct ScanRow {
  int y, left, right;
  bool removeOld;
};

// The bits set in a word, counted without asking the host for an instruction it may lack.
int bitsSet(uint64_t word) {
  word -= word >> 1 & 0x5555555555555555ull;
  word = (word & 0x3333333333333333ull) + (word >> 2 & 0x3333333333333333ull);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>(word * 0x0101010101010101ull >> 56);
}

// The x of every match of a word, left to right in the list: they are taken from the right, the
// lowest bit set first, each into its own place counted from the far end of the word's entries.
template <int bits>
void storeMatches(SessionState& s, int wordStart, uint64_t matches) {
  const int count = bitsSet(matches);
  int at = s.turn.pixelListNext - count + 1;
  for (; matches != 0; matches &= matches - 1)
    s.figureBlock[at++] =
        static_cast<int16_t>((wordStart + 63 - __builtin_ctzll(matches)) >> (bits - 1));
  s.turn.pixelListNext = static_cast<int16_t>(s.turn.pixelListNext - count);
}

// The matches of a word one by one, as the scan describes them: each stored, the list checked
// after it, the erase colour taken at the first pixel erased. False when the list filled up; the
// pixel that filled it is not erased.
bool storeOneByOne(Program& p, const ScanRow& row, int wordStart, int bits, uint64_t matches,
                   bool& rowStored, std::optional<uint8_t>& erase, uint64_t& erased) {
  SessionState& s = p.state;
  while (matches != 0) {
    const int bit = __builtin_clzll(matches);
    matches &= ~(1ull << (63 - bit));
    const auto x = static_cast<int16_t>((wordStart + bit) >> (bits - 1));
    if (!rowStored) store(s, rowEntry(row.y));
    rowStored = true;
    store(s, x);
    if (s.turn.pixelListNext < lowestEntry) return false;
    if (!row.removeOld) continue;
    if (!erase) erase = eraseValue(p, x, static_cast<int16_t>(row.y));
    erased |= 1ull << (63 - bit);
  }
  return true;
}

// One row of a colour's pass, read a word of pixels at a time; false when the list filled up and
// ended the pass. A word whose matches cannot fill the list, once the erase colour is known, is
// stored without a check after each pixel, and its pixels are erased together.
bool scanRow(Program& p, ScreenCopy& screen, const ScanRow& row, std::optional<uint8_t>& erase) {
  SessionState& s = p.state;
  const int bits = screen.bitsPerPixel;
  const int wordEntries = 64 / bits + 1;  // the most a word can add to the list, its row entry too
  bool rowStored = false;
  const int firstWord = row.left * bits / 64, lastWord = row.right * bits / 64;
  const uint64_t firstColumns = columnsOfWord(firstWord, bits, row.left, row.right);
  const uint64_t lastColumns = columnsOfWord(lastWord, bits, row.left, row.right);
  for (int k = firstWord; k <= lastWord; ++k) {
    uint8_t* bytes = screen.row(row.y) + 8 * k;
    const uint64_t word = loadRowWord(bytes);
    const uint64_t columns = k == firstWord ? firstColumns : k == lastWord ? lastColumns : ~0ull;
    uint64_t matches = colourMatches(word, bits, s.currentColour) & columns;
    if (matches == 0) continue;
    uint64_t erased = 0;
    bool full = false;
    if (s.turn.pixelListNext - wordEntries >= lowestEntry && (erase || !row.removeOld)) {
      if (!rowStored) store(s, rowEntry(row.y));
      rowStored = true;
      if (row.removeOld) erased = matches;
      if (bits == 1) storeMatches<1>(s, 64 * k, matches);
      else storeMatches<2>(s, 64 * k, matches);
    } else {
      full = !storeOneByOne(p, row, 64 * k, bits, matches, rowStored, erase, erased);
    }
    if (erased != 0) {
      const uint64_t pixels = bits == 1 ? erased : erased | erased >> 1;
      const uint64_t colour = bits == 1 ? (*erase ? ~0ull : 0) : 0x5555555555555555ull * *erase;
      storeRowWord(bytes, (word & ~pixels) | (colour & pixels));
    }
    if (full) return false;
  }
  return true;
}

// One colour's pass over the rectangle, the part of it on the screen; false when the list filled
// up and ended it. The pixel stored last is then not erased.
bool scanColour(Program& p, ScreenCopy& screen, bool removeOld) {
  SessionState& s = p.state;
  const int left = std::max<int>(cint(s.anchorX), 0),
            right = std::min<int>(cint(s.farCornerX), screen.width - 1);
  const int top = std::max<int>(cint(s.anchorY), 0),
            bottom = std::min<int>(cint(s.farCornerY), 199);
  std::optional<uint8_t> erase;
  if (left > right) return true;
  for (int y = top; y <= bottom; ++y)
    if (!scanRow(p, screen, {y, left, right, removeOld}, erase)) return false;
  return true;
}

// A list that runs the walk in all colours starts at colour 1.
void startWalkColour(SessionState& s) {
  if (s.figureBlock[allColoursWord] != 0) s.currentColour = 1;
}

// --- the walk ---

// The pixels of a row are worked out four at a time: the arithmetic is the same for each, lane by
// lane in single precision, and the four are then drawn one after another.
using Lanes = float __attribute__((vector_size(16)));
using LaneInts = int32_t __attribute__((vector_size(16)));
using LaneShorts = int16_t __attribute__((vector_size(16)));
constexpr int laneCount = 4;

// The same bits seen as another type of the same size.
template <typename To, typename From>
To sameBits(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Lanes at a position that a 16-bit integer holds; one that none holds lies far off the screen
// and is not drawn.
LaneInts held(Lanes v) { return (v > -32768.5f) & (v < 32767.5f); }

// Lanes that cint rounds to 0 .. size - 1.
LaneInts within(Lanes v, float size) { return (v > -0.5f) & (v < size - 0.5f); }

// cint of the lanes picked, all above -0.5 (the others come out 0): the fraction left by the
// truncation decides alone.
LaneInts rounded(Lanes v, LaneInts lanes) {
  const Lanes kept = sameBits<Lanes>(sameBits<LaneInts>(v) & lanes);
  const LaneInts whole = __builtin_convertvector(kept, LaneInts);
  return whole - (kept - __builtin_convertvector(whole, Lanes) >= 0.5f);
}

// Where four pixels go, before rounding.
struct LanePlaces {
  Lanes x, y;
};

// The copies are drawn into the screen captured whole. A pixel takes the current colour as
// setPixel would: one out of range fails at the first pixel drawn in it, on the screen or not.
struct Canvas {
  Program& p;
  ScreenCopy& screen;
  bool colourKnown = false;
  std::array<uint8_t, 8> keep{}, colourBits{};  // for each place of a pixel in its byte

  // The list's next colour starts.
  void nextColour() {
    ++p.state.currentColour;
    colourKnown = false;
  }

  void takeColour(int16_t x, int16_t y) {
    const int16_t colour = p.state.currentColour;
    if (colour < 0 || colour > 3) setPixel(p.machine, x, y, colour);
    const int bits = screen.bitsPerPixel, value = colour & ((1 << bits) - 1);
    for (int slot = 0; slot < 8 / bits; ++slot) {
      const int shift = 8 - bits - slot * bits;
      keep[slot] = static_cast<uint8_t>(~(((1 << bits) - 1) << shift));
      colourBits[slot] = static_cast<uint8_t>(value << shift);
    }
    colourKnown = true;
  }

  // The first of the lanes drawn in a colour takes it.
  bool colourTaken(const LanePlaces& places, LaneInts lanes) {
    const LaneInts drawn = lanes & held(places.x) & held(places.y);
    for (int l = 0; l < laneCount && !colourKnown; ++l)
      if (drawn[l]) takeColour(cint(places.x[l]), cint(places.y[l]));
    return colourKnown;
  }

  template <int bits>
  void plotLanes(const LanePlaces& places, LaneInts lanes) {
    const LaneInts shown = lanes & within(places.x, screen.width) & within(places.y, 200);
    const LaneInts x = rounded(places.x, shown), y = rounded(places.y, shown);
    const LaneInts bytes = (y << 6) + (y << 4) + (x >> (bits == 1 ? 3 : 2));
    const LaneInts slots = x & (8 / bits - 1);
    uint8_t* rows = screen.row(0);
    for (int l = 0; l < laneCount; ++l)
      if (shown[l]) {
        uint8_t& byte = rows[bytes[l]];
        byte = static_cast<uint8_t>((byte & keep[slots[l]]) | colourBits[slots[l]]);
      }
  }

  // The lanes picked by `lanes`, those of them on the screen.
  [[gnu::always_inline]] void plot(const LanePlaces& places, LaneInts lanes) {
    if (!colourKnown && !colourTaken(places, lanes)) return;
    if (screen.bitsPerPixel == 1) plotLanes<1>(places, lanes);
    else plotLanes<2>(places, lanes);
  }
};

template <typename Walk>
void drawOnCanvas(Program& p, Walk&& walk) {
  onScreenCopy(p.machine, [&](ScreenCopy& screen) {
    Canvas canvas{p, screen};
    walk(canvas);
  });
}

bool isPixelEntry(int16_t v) { return v >= 0 && v != nextColourEntry; }

// Up to eight pixel entries from index i down, as many as stand there before the next row or
// colour entry or the list's end, as two sets of four lanes with the lanes they fill. The order
// in which the pixels of one colour are drawn makes no difference, so eight whole entries are read
// in one go and split into those at even and odd places in memory.
struct PixelLanes {
  Lanes even, odd;
  LaneInts evenFilled, oddFilled;
  int count;
};

PixelLanes pixelLanes(const SessionState& s, int i) {
  constexpr int entries = 2 * laneCount;
  if (i - entries >= s.turn.pixelListNext) {
    LaneShorts chunk;
    std::memcpy(&chunk, &s.figureBlock[i - entries + 1], sizeof chunk);
    const auto pixels =
        sameBits<std::array<uint64_t, 2>>((chunk >= 0) & (chunk != nextColourEntry));
    if ((pixels[0] & pixels[1]) == ~0ull) {
      const auto pairs = sameBits<LaneInts>(chunk);
      const LaneInts all = {-1, -1, -1, -1};
      return {__builtin_convertvector(pairs << 16 >> 16, Lanes),
              __builtin_convertvector(pairs >> 16, Lanes), all, all, entries};
    }
  }
  PixelLanes lanes{};
  for (; lanes.count < entries && i - lanes.count > s.turn.pixelListNext &&
         isPixelEntry(s.figureBlock[i - lanes.count]);
       ++lanes.count) {
    const int16_t x = s.figureBlock[i - lanes.count];
    const int lane = lanes.count % laneCount;
    (lanes.count < laneCount ? lanes.even : lanes.odd)[lane] = x;
    (lanes.count < laneCount ? lanes.evenFilled : lanes.oddFilled)[lane] = -1;
  }
  return lanes;
}

// Walks the list: `row` takes the y of each row entry, `place` gives the places of four pixel
// entries' x at a time.
template <typename Row, typename Place>
void walkList(Canvas& canvas, Row&& row, Place&& place) {
  const SessionState& s = canvas.p.state;
  for (int i = listTop; i > s.turn.pixelListNext;) {
    const int16_t v = s.figureBlock[i];
    if (isPixelEntry(v)) {
      const PixelLanes pixels = pixelLanes(s, i);
      canvas.plot(place(pixels.even), pixels.evenFilled);
      canvas.plot(place(pixels.odd), pixels.oddFilled);
      i -= pixels.count;
      continue;
    }
    if (v == nextColourEntry) canvas.nextColour();
    else row(static_cast<float>(-v - 1));
    --i;
  }
}

// One copy turned by theta about the pivot. Vertical distances are taken in pixel widths: times
// the screen ratio before the turn and divided by it after. A screen ratio of 0 fails at the
// first pixel, whose division it is.
void drawTurnStep(Program& p, float theta) {
  SessionState& s = p.state;
  const float c = std::cos(theta), sn = std::sin(theta);
  const float q = s.mods.pivotY * s.screenRatio;
  const float pivotX = s.mods.pivotX, pivotY = s.mods.pivotY, ratio = s.screenRatio;
  drawOnCanvas(p, [&](Canvas& canvas) {
    float rowC = 0, rowS = 0;
    walkList(
        canvas,
        [&](float y) {
          const float d = (y - pivotY) * ratio;
          rowC = c * d;
          rowS = sn * d;
        },
        [&](Lanes x) {
          if (ratio == 0) raiseError(ErrorNumber::divisionByZero);
          const Lanes e = x - pivotX;
          return LanePlaces{c * e + pivotX - rowS, (sn * e + q + rowC) / ratio};
        });
  });
}

// --- the questions ---

// Any key but "y" and "n" asks again.
bool askRemoveOld(Program& p) {
  SessionState& s = p.state;
  for (;;) {
    clearPromptArea(p);
    printText(p.machine, "Remove old position?");
    s.keyText = waitKey(p.machine);
    if (s.keyText == "y" || s.keyText == "n") return s.keyText == "y";
  }
}

float askNumber(Program& p, std::string_view prompt) {
  clearPromptArea(p);
  return static_cast<float>(readNumberInRow(p.machine, prompt));
}

// Asks the steps and the angle in degrees; returns the angle.
float askStepsAndAngle(Program& p) {
  p.state.rotationSteps = askNumber(p, "Steps");
  return askNumber(p, "angle(deg.)");
}

// Returns the angle step in radians.
float startTurn(Program& p, float angle) {
  SessionState& s = p.state;
  clearPromptArea(p);
  printText(p.machine, "ROTATING" + s.busySuffix);
  s.turn.repeatReady = 1;
  return angle * 3.141593f / 180;
}

[[noreturn]] void endTurn(Program& p) {
  p.state.mods.allColours = 0;
  resumeAt(ResumePoint::confirmResult);
}

}  // namespace

void scanFigure(Program& p, bool removeOld) {
  SessionState& s = p.state;
  s.turn.pixelListNext = listTop;
  const int16_t heldWords = figureWords(s);
  if (s.mods.allColours != 0) {
    if (s.screenMode == 1) s.currentColour = 1;
    else s.mods.allColours = 0;
  }
  s.figureBlock[allColoursWord] = s.mods.allColours;
  // A full list ends the whole scan: the entries of a further colour would not fit.
  onScreenCopy(p.machine, [&](ScreenCopy& screen) {
    while (scanColour(p, screen, removeOld) && s.mods.allColours != 0 && s.currentColour < 3) {
      ++s.currentColour;
      store(s, nextColourEntry);
    }
  });
  if (heldWords > s.turn.pixelListNext) {
    s.copy.copyState = CopyState::empty;
    s.copy.savedCopyState = CopyState::empty;
  }
  startWalkColour(s);
}

// A count that single precision can no longer raise by one would draw its last copy for ever:
// the turn ends there.
void drawTurn(Program& p, float angleStep) {
  SessionState& s = p.state;
  for (float k = 1; k <= s.rotationSteps; k += 1) {
    locateText(p.machine, 25, static_cast<int16_t>(s.promptColumn + 24));
    printNumber(p.machine, k);
    drawTurnStep(p, k * angleStep);
    startWalkColour(s);
    if (pollKey(p.machine) == "\x1b" || k + 1 == k) return;
  }
}

// A factor of 0 fails at the first row, whose division it is.
void drawScaled(Program& p, float factor) {
  SessionState& s = p.state;
  const float pivotX = s.mods.pivotX, pivotY = s.mods.pivotY;
  drawOnCanvas(p, [&](Canvas& canvas) {
    float y = 0;
    walkList(
        canvas, [&](float row) { y = divideReal(row - pivotY, factor) + pivotY; },
        [&](Lanes x) {
          if (factor == 0) raiseError(ErrorNumber::divisionByZero);
          return LanePlaces{(x - pivotX) / factor + pivotX, Lanes{} + y};
        });
  });
}

void turnSetup(Program& p) {
  const bool removeOld = askRemoveOld(p);
  const float angleStep = startTurn(p, askStepsAndAngle(p));
  scanFigure(p, removeOld);
  drawTurn(p, angleStep);
  endTurn(p);
}

void repeatTurn(Program& p) {
  const float angleStep = startTurn(p, askStepsAndAngle(p));
  startWalkColour(p.state);
  drawTurn(p, angleStep);
  endTurn(p);
}

// The top-left square of the screen, a quarter turn clockwise about its centre, in all colours.
// The whole screen is cleared before the turned square is drawn.
void quarterTurn(Program& p) {
  SessionState& s = p.state;
  s.rotationSteps = 1;
  s.anchorX = 0;
  s.anchorY = 0;
  s.farCornerX = 199 * s.screenRatio;
  s.farCornerY = 191;
  s.mods.allColours = 1;
  s.mods.pivotX = 0.5f * s.farCornerX;
  s.mods.pivotY = 99.5f;
  hideCursor(p);
  const float angleStep = startTurn(p, 90);
  scanFigure(p, false);
  clearScreen(p.machine);
  drawTurn(p, angleStep);
  s.mods.allColours = 0;
  saveBottomRow(p);
  resumeAt(ResumePoint::confirmResult);
}

void scaleSetup(Program& p) {
  const float factor = askNumber(p, "Enter scale factor");
  scanFigure(p, true);
  drawScaled(p, factor);
  endTurn(p);
}
