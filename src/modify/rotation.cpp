// Turning and scaling. The pixel list runs from word 10000 of figureBlock downward and stores
// each row number once, before the row's pixels, so a long figure costs the held block from its
// end rather than a store of its own. Positions are single-precision and rounded as the machine
// rounds, in the order written here: the rounding decides where every pixel lands.
#include "modify/rotation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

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

// A colour's entry can leave the next colour's first pixel no word: a store below the first word
// fails as the machine's array does.
void store(SessionState& s, int16_t value) {
  if (s.turn.pixelListNext < 0) raiseError(ErrorNumber::subscriptOutOfRange);
  s.figureBlock[s.turn.pixelListNext] = value;
  --s.turn.pixelListNext;
}

int16_t rowEntry(int y) { return static_cast<int16_t>(-(y + 1)); }

// --- the scan ---

// Eight list entries at once.
using LaneShorts = int16_t __attribute__((vector_size(16)));

// Video memory, worked on in place, so that neither the scan nor a step of the walk costs a copy
// of the whole screen.
struct Screen {
  uint8_t* memory;
  int width, bitsPerPixel;

  uint8_t* row(int y) const { return memory + rowOffset(y); }
};

Screen screenOf(Machine& m) {
  return {pixelMemory(m).data(), screenWidth(m.display), bitsPerPixel(m.display)};
}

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

// A colour's pass over the columns from `left` to `right`: the row words it reads, and the
// columns of its first and last word.
struct ScanPass {
  int left, right;
  bool removeOld;
  int firstWord, lastWord;
  uint64_t firstColumns, lastColumns;

  ScanPass(int left, int right, bool removeOld, int bits)
      : left(left), right(right), removeOld(removeOld), firstWord(left * bits / 64),
        lastWord(right * bits / 64), firstColumns(columnsOfWord(firstWord, bits, left, right)),
        lastColumns(columnsOfWord(lastWord, bits, left, right)) {}

  uint64_t columns(int k) const {
    return k == firstWord ? firstColumns : k == lastWord ? lastColumns : ~0ull;
  }
};

// For each byte of pixel matches, the places of its set bits from the left, the leftmost last, and
// how many they are: eight matches are stored with one look-up, where taking them one by one costs
// a turn of a loop that the processor cannot foresee.
using Places = std::array<int16_t, 8>;

constexpr std::array<Places, 256> placesOfByte = [] {
  std::array<Places, 256> table{};
  for (int byte = 0; byte < 256; ++byte)
    for (int place = 0, found = 0; place < 8; ++place)
      if (byte & (0x80 >> place)) table[byte][7 - found++] = static_cast<int16_t>(place);
  return table;
}();

constexpr std::array<uint8_t, 256> matchesInByte = [] {
  std::array<uint8_t, 256> counts{};
  for (int byte = 0; byte < 256; ++byte)
    for (int place = 0; place < 8; ++place) counts[byte] += (byte >> place) & 1;
  return counts;
}();

// The x of the first of each eight pixels of a row, in every lane.
constexpr std::array<Places, 80> eightsStarts = [] {
  std::array<Places, 80> starts{};
  for (int eight = 0; eight < 80; ++eight) starts[eight].fill(static_cast<int16_t>(8 * eight));
  return starts;
}();

// The matches of a word of two-bit pixels, one bit a pixel: pixel j of the word at bit 31 - j.
uint64_t onePerPixel(uint64_t matches) {
  uint64_t bits = matches >> 1 & 0x5555555555555555ull;
  bits = (bits | bits >> 1) & 0x3333333333333333ull;
  bits = (bits | bits >> 2) & 0x0F0F0F0F0F0F0F0Full;
  bits = (bits | bits >> 4) & 0x00FF00FF00FF00FFull;
  bits = (bits | bits >> 8) & 0x0000FFFF0000FFFFull;
  return (bits | bits >> 16) & 0x00000000FFFFFFFFull;
}

// A pixel value in every pixel of a word.
uint64_t everyPixel(int bits, unsigned value) {
  return bits == 1 ? (value != 0 ? ~0ull : 0) : 0x5555555555555555ull * value;
}

// The colour in every pixel of a word, for a colour that the mode has.
std::optional<uint64_t> colourPattern(int bits, int16_t colour) {
  if (colour < 0 || colour >= 1 << bits) return std::nullopt;
  return everyPixel(bits, static_cast<unsigned>(colour));
}

// A row word with the pixels of `matches` (each at its first bit) set to those of `fill`.
uint64_t erasedWord(int bits, uint64_t word, uint64_t matches, uint64_t fill) {
  const uint64_t pixels = bits == 1 ? matches : matches | matches >> 1;
  return (word & ~pixels) | (fill & pixels);
}

// The pixels of a word that have the colour of `pattern`, each at its first bit.
template <int bits>
uint64_t patternMatches(uint64_t word, uint64_t pattern) {
  const uint64_t differ = word ^ pattern;
  if (bits == 1) return ~differ;
  return firstBits & ~(differ | differ << 1);
}

// The entries of one row gathered in the order of the list, from the end of the store down, and
// copied into the list together.
class RowEntries {
 public:
  int size() const { return static_cast<int>(entries.size()) - first; }

  void push(int16_t value) { entries[--first] = value; }

  // The x of every match of row word k, left to right in the list, the first of them at
  // entries[at - 1]; returns where the next go.
  template <int bits>
  [[gnu::always_inline]] int pushMatches(int at, int k, uint64_t matches) {
    constexpr int eights = 8 / bits;
    const uint64_t places = bits == 1 ? matches : onePerPixel(matches);
    const Places* starts = &eightsStarts[eights * k];
#pragma GCC unroll 8
    for (int eight = 0; eight < eights; ++eight) {
      const auto found = static_cast<uint8_t>(places >> (8 * (eights - 1 - eight)));
      LaneShorts xs, start;
      std::memcpy(&xs, placesOfByte[found].data(), sizeof xs);
      std::memcpy(&start, starts[eight].data(), sizeof start);
      xs += start;
      std::memcpy(&entries[at - 8], &xs, sizeof xs);
      at -= matchesInByte[found];
    }
    return at;
  }

  // A row that cannot fill the list, the erase colour known if it is to be erased: gathered and
  // erased a word at a time, with no question between its pixels.
  template <int bits>
  [[gnu::always_inline]] void scanWholeRow(uint8_t* pixels, int y, const ScanPass& pass,
                                           uint64_t pattern, std::optional<uint8_t> erase) {
    const uint64_t eraseFill = erase ? everyPixel(bits, *erase) : 0;
    const int rowAt = first;
    int at = rowAt - 1;  // below the row entry
    for (int k = pass.firstWord; k <= pass.lastWord; ++k) {
      uint8_t* bytes = pixels + 8 * k;
      const uint64_t word = loadRowWord(bytes);
      const uint64_t matches = patternMatches<bits>(word, pattern) & pass.columns(k);
      if (matches == 0) continue;
      at = pushMatches<bits>(at, k, matches);
      if (pass.removeOld) storeRowWord(bytes, erasedWord(bits, word, matches, eraseFill));
    }
    if (at == rowAt - 1) return;
    entries[rowAt - 1] = rowEntry(y);
    first = at;
  }

  void pushWord(int bits, int k, uint64_t matches) {
    first = bits == 1 ? pushMatches<1>(first, k, matches) : pushMatches<2>(first, k, matches);
  }

  void storeIn(SessionState& s) {
    const int count = size();
    if (count == 0) return;
    s.turn.pixelListNext = static_cast<int16_t>(s.turn.pixelListNext - count);
    std::memcpy(&s.figureBlock[s.turn.pixelListNext + 1], &entries[first], count * sizeof(int16_t));
    first = static_cast<int>(entries.size());
  }

 private:
  // A row entry and 640 pixels, and the eight places a byte's look-up writes below them.
  std::array<int16_t, 8 + 641> entries;
  int first = static_cast<int>(entries.size());
};

// The matches of a word one by one, as the scan describes them: each stored, the list checked
// after it, the erase colour taken at the first pixel erased. False when the list filled up; the
// pixel that filled it is not erased.
bool storeOneByOne(Program& p, bool removeOld, int y, int wordStart, int bits, uint64_t matches,
                   bool& rowStored, std::optional<uint8_t>& erase, uint64_t& erased) {
  SessionState& s = p.state;
  while (matches != 0) {
    const int bit = __builtin_clzll(matches);
    matches &= ~(1ull << (63 - bit));
    const auto x = static_cast<int16_t>((wordStart + bit) >> (bits - 1));
    if (!rowStored) store(s, rowEntry(y));
    rowStored = true;
    store(s, x);
    if (s.turn.pixelListNext < lowestEntry) return false;
    if (!removeOld) continue;
    if (!erase) erase = eraseValue(p, x, static_cast<int16_t>(y));
    erased |= 1ull << (63 - bit);
  }
  return true;
}

// One row of a colour's pass, read a word of pixels at a time; false when the list filled up and
// ended the pass. A word whose matches cannot fill the list, once the erase colour is known, is
// gathered without a check after each pixel, and its pixels are erased together; so is a whole
// row that cannot fill it.
bool scanRow(Program& p, const Screen& screen, const ScanPass& pass, int y,
             std::optional<uint8_t>& erase) {
  SessionState& s = p.state;
  const int bits = screen.bitsPerPixel;
  const std::optional<uint64_t> pattern = colourPattern(bits, s.currentColour);
  if (!pattern) return true;
  RowEntries gathered;
  if (s.turn.pixelListNext - (pass.right - pass.left + 2) >= lowestEntry &&
      (erase || !pass.removeOld)) {
    if (bits == 1) gathered.scanWholeRow<1>(screen.row(y), y, pass, *pattern, erase);
    else gathered.scanWholeRow<2>(screen.row(y), y, pass, *pattern, erase);
    gathered.storeIn(s);
    return true;
  }
  const int wordEntries = 64 / bits + 1;  // the most a word can add to the list, its row entry too
  bool rowStored = false;
  for (int k = pass.firstWord; k <= pass.lastWord; ++k) {
    uint8_t* bytes = screen.row(y) + 8 * k;
    const uint64_t word = loadRowWord(bytes);
    const uint64_t matches = colourMatches(word, bits, s.currentColour) & pass.columns(k);
    if (matches == 0) continue;
    uint64_t erased = 0;
    bool full = false;
    if (s.turn.pixelListNext - gathered.size() - wordEntries >= lowestEntry &&
        (erase || !pass.removeOld)) {
      if (!rowStored) gathered.push(rowEntry(y));
      rowStored = true;
      if (pass.removeOld) erased = matches;
      gathered.pushWord(bits, k, matches);
    } else {
      gathered.storeIn(s);
      full = !storeOneByOne(p, pass.removeOld, y, 64 * k, bits, matches, rowStored, erase, erased);
    }
    if (erased != 0) storeRowWord(bytes, erasedWord(bits, word, erased, everyPixel(bits, *erase)));
    if (full) return false;
  }
  gathered.storeIn(s);
  return true;
}

// One colour's pass over the rectangle, the part of it on the screen; false when the list filled
// up and ended it. The pixel stored last is then not erased.
bool scanColour(Program& p, const Screen& screen, bool removeOld) {
  SessionState& s = p.state;
  const int left = std::max<int>(cint(s.anchorX), 0),
            right = std::min<int>(cint(s.farCornerX), screen.width - 1);
  const int top = std::max<int>(cint(s.anchorY), 0),
            bottom = std::min<int>(cint(s.farCornerY), 199);
  std::optional<uint8_t> erase;
  if (left > right) return true;
  const ScanPass pass(left, right, removeOld, screen.bitsPerPixel);
  for (int y = top; y <= bottom; ++y)
    if (!scanRow(p, screen, pass, y, erase)) return false;
  return true;
}

// A list that runs the walk in all colours starts at colour 1.
void startWalkColour(SessionState& s) {
  if (s.figureBlock[allColoursWord] != 0) s.currentColour = 1;
}

// --- the walk ---

// The pixels are worked out four at a time: the arithmetic is the same for each, lane by lane in
// single precision, and the four are then drawn one after another.
using Lanes = float __attribute__((vector_size(16)));
using LaneInts = int32_t __attribute__((vector_size(16)));
constexpr int laneCount = 4;
constexpr int groupEntries = 2 * laneCount;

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

// Of the lanes picked, those that cint rounds to 0 .. size - 1, and what it rounds them to (the
// others come out 0). There v + 0.5 is exact, or rounded to a whole number no lower than the
// exact sum, but for the one real just below 0.5, which it rounds up to 1: the whole part of the
// sum is cint's, and the sum is above 0 and below the size where the real is on the screen.
struct RoundedLanes {
  LaneInts within, whole;
};

RoundedLanes roundedWithin(Lanes v, float size, LaneInts lanes) {
  const Lanes sum = v + 0.5f;
  const LaneInts within = lanes & (sum > 0.0f) & (sum < size);
  const Lanes kept = sameBits<Lanes>(sameBits<LaneInts>(sum) & within);
  return {within, __builtin_convertvector(kept, LaneInts) + (v == 0.49999997f)};
}

// rowOffset of each lane's row, 0 to 199. The pair of rows times 80 fits in 16 bits, where one
// instruction multiplies eight numbers.
LaneInts rowOffsets(LaneInts y) {
  const auto pairs = sameBits<LaneShorts>(y >> 1);
  return ((y & 1) << 13) + sameBits<LaneInts>(pairs * static_cast<int16_t>(80));
}

// Where four pixels go, before rounding.
struct LanePlaces {
  Lanes x, y;
};

// The lanes whose row is on the screen, and where in video memory their rows start.
struct LaneRows {
  LaneInts shown, offsets;
};

// A pixel takes the current colour as setPixel would: one out of range fails at the first pixel
// drawn in it, on the screen or not. The colour comes back in every pixel of a byte.
template <int bits>
uint8_t takeColour(Program& p, int16_t x, int16_t y) {
  const int16_t colour = p.state.currentColour;
  if (colour < 0 || colour > 3) setPixel(p.machine, x, y, colour);
  if (bits == 1) return colour & 1 ? 0xFF : 0;
  return static_cast<uint8_t>(colour * 0x55);
}

constexpr int colourUnknown = -1;

// The first of the lanes drawn in a colour takes it; the colour stays unknown while none is drawn.
template <int bits>
int colourOfLanes(Program& p, const LanePlaces& places, LaneInts lanes) {
  const LaneInts drawn = lanes & held(places.x) & held(places.y);
  for (int l = 0; l < laneCount; ++l)
    if (drawn[l]) return takeColour<bits>(p, cint(places.x[l]), cint(places.y[l]));
  return colourUnknown;
}

// The bits of the pixel at each place in its byte.
template <int bits>
constexpr std::array<uint8_t, 8 / bits> slotBits = [] {
  std::array<uint8_t, 8 / bits> masks{};
  for (int slot = 0; slot < 8 / bits; ++slot)
    masks[slot] = static_cast<uint8_t>(((1 << bits) - 1) << (8 - bits - slot * bits));
  return masks;
}();

// Four pixels placed in video memory: the lanes on the screen, their bytes and their places in
// the bytes.
struct LaneBytes {
  LaneInts shown, bytes, slots;
};

// The lanes of `rows` that are on the screen across too.
template <int bits>
[[gnu::always_inline]] inline LaneBytes placedBytes(Lanes across, LaneRows rows) {
  const RoundedLanes x = roundedWithin(across, 8 * 80 / bits, rows.shown);
  return {x.within, rows.offsets + (x.whole >> (bits == 1 ? 3 : 2)), x.whole & (8 / bits - 1)};
}

// The eight pixels of a group, placed in video memory and waiting to be set while the next group
// is worked out, so that setting them does not wait for the long arithmetic of each group in
// turn. Mostly all eight are on the screen, and they are then set without a question each.
template <int bits>
struct PendingPixels {
  uint8_t* memory;
  std::array<int32_t, 2 * laneCount> bytes{}, slots{}, shown{};
  uint8_t fill = 0;
  bool all = false, waiting = false;

  [[gnu::always_inline]] void hold(const LaneBytes& even, const LaneBytes& odd, int colour) {
    set();
    std::memcpy(&bytes[0], &even.bytes, sizeof even.bytes);
    std::memcpy(&bytes[laneCount], &odd.bytes, sizeof odd.bytes);
    std::memcpy(&slots[0], &even.slots, sizeof even.slots);
    std::memcpy(&slots[laneCount], &odd.slots, sizeof odd.slots);
    const LaneInts both = even.shown & odd.shown;
    const auto halves = sameBits<std::array<uint64_t, 2>>(both);
    all = (halves[0] & halves[1]) == ~0ull;
    if (!all) {
      std::memcpy(&shown[0], &even.shown, sizeof even.shown);
      std::memcpy(&shown[laneCount], &odd.shown, sizeof odd.shown);
    }
    fill = static_cast<uint8_t>(colour);
    waiting = true;
  }

  [[gnu::always_inline]] void setPixel(int l) {
    uint8_t& byte = memory[static_cast<uint32_t>(bytes[l])];
    byte = static_cast<uint8_t>(byte ^ ((byte ^ fill) & slotBits<bits>[slots[l]]));
  }

  [[gnu::always_inline]] void set() {
    if (!waiting) return;
    waiting = false;
    if (all) {
#pragma GCC unroll 8
      for (int l = 0; l < 2 * laneCount; ++l) setPixel(l);
      return;
    }
    for (int l = 0; l < 2 * laneCount; ++l)
      if (shown[l]) setPixel(l);
  }
};

// The eight entries from index i down, entry i last; those below the start of the array come out
// 0 (the list ends above them).
LaneShorts entriesDownFrom(const int16_t* list, int i) {
  LaneShorts entries{};
  if (i >= groupEntries - 1) std::memcpy(&entries, list + i - (groupEntries - 1), sizeof entries);
  else std::memcpy(reinterpret_cast<int16_t*>(&entries) + groupEntries - 1 - i, list,
                   (i + 1) * sizeof(int16_t));
  return entries;
}

// How many of them, from entry i down, are pixel entries before the first that is not.
int leadingPixels(LaneShorts entries) {
  const auto pixels =
      sameBits<std::array<uint64_t, 2>>((entries >= 0) & (entries != nextColourEntry));
  if (pixels[1] != ~0ull) return std::countl_one(pixels[1]) / 16;
  return laneCount + std::countl_one(pixels[0]) / 16;
}

// For each count of pixel entries in a group, the lanes they fill: first the entries at even
// places in memory, then those at odd places; the entry at the top is the last of the odd.
constexpr std::array<std::array<int32_t, groupEntries>, groupEntries + 1> groupLanes = [] {
  std::array<std::array<int32_t, groupEntries>, groupEntries + 1> lanes{};
  for (int count = 0; count <= groupEntries; ++count)
    for (int place = groupEntries - count; place < groupEntries; ++place)
      lanes[count][place % 2 * laneCount + place / 2] = -1;
  return lanes;
}();

// A group's pixels placed, before rounding, with the lanes they fill.
struct PlacedGroup {
  LanePlaces even, odd;
  LaneInts evenLanes, oddLanes;
};

// Walks the list: each row or colour entry as it comes, and up to eight pixel entries at a time,
// as many as stand before the next row or colour entry or the list's end, in two sets of four
// lanes. The order in which the pixels of one colour are drawn makes no difference, so the eight
// are split into those at even and at odd places in memory. A group goes through the walk in
// stages, the next group's stage worked out before the last one's: placed, rounded a group later
// where placing takes long, and set a group later again. A group placed has its row's place
// already, so a row entry need not wait for it; whatever waits is finished at a colour entry, so
// that nothing of a colour waits while the next one is taken. What the walk keeps is held here and
// not behind a reference, where each byte set in video memory would make it be read again.
template <int bits, typename Copy>
void walkList(Program& p, uint8_t* memory, const Copy& placing) {
  Copy copy = placing;
  const int16_t* list = p.state.figureBlock.data();
  const int end = p.state.turn.pixelListNext;
  int fill = colourUnknown;  // the colour in every pixel of a byte, once a pixel has taken it
  PendingPixels<bits> pending{memory};
  PlacedGroup ahead{};
  bool placedAhead = false;
  const auto round = [&](const PlacedGroup& group) {
    pending.hold(placedBytes<bits>(group.even.x, copy.rows(group.even, group.evenLanes)),
                 placedBytes<bits>(group.odd.x, copy.rows(group.odd, group.oddLanes)), fill);
  };
  const auto finish = [&] {
    if (placedAhead) round(ahead);
    placedAhead = false;
    pending.set();
  };
  for (int i = listTop; i > end;) {
    const LaneShorts entries = entriesDownFrom(list, i);
    if (const int count = std::min(leadingPixels(entries), i - end); count > 0) {
      const auto pairs = sameBits<LaneInts>(entries);
      LaneInts evenLanes, oddLanes;
      std::memcpy(&evenLanes, &groupLanes[count][0], sizeof evenLanes);
      std::memcpy(&oddLanes, &groupLanes[count][laneCount], sizeof oddLanes);
      const PlacedGroup group{copy.places(__builtin_convertvector(pairs << 16 >> 16, Lanes)),
                              copy.places(__builtin_convertvector(pairs >> 16, Lanes)), evenLanes,
                              oddLanes};
      i -= count;
      if (fill == colourUnknown) {
        fill = colourOfLanes<bits>(p, group.even, group.evenLanes);
        if (fill == colourUnknown) fill = colourOfLanes<bits>(p, group.odd, group.oddLanes);
        if (fill == colourUnknown) continue;
      }
      if constexpr (Copy::placedAhead) {
        if (placedAhead) round(ahead);
        ahead = group;
        placedAhead = true;
      } else {
        // Placing is quick: the group is rounded at once.
        pending.hold(placedBytes<bits>(group.even.x, copy.rows(group.even, evenLanes)),
                     placedBytes<bits>(group.odd.x, copy.rows(group.odd, oddLanes)), fill);
      }
      continue;
    }
    if (list[i] == nextColourEntry) {
      finish();
      ++p.state.currentColour;
      fill = colourUnknown;
    } else {
      copy.startRow(static_cast<float>(-list[i] - 1));
    }
    --i;
  }
  finish();
}

template <typename Copy>
void drawCopy(Program& p, const Copy& copy) {
  const Screen screen = screenOf(p.machine);
  if (screen.bitsPerPixel == 1) walkList<1>(p, screen.memory, copy);
  else walkList<2>(p, screen.memory, copy);
}

// One copy turned about the pivot. Vertical distances are taken in pixel widths: times the screen
// ratio before the turn and divided by it after. A screen ratio of 0 fails at the first pixel,
// whose division it is.
struct TurnedCopy {
  // A group's places take long, a division each, and are rounded a group later, when they are
  // ready: its rows come from its places alone.
  static constexpr bool placedAhead = true;
  float c, sn, pivotY, ratio;
  // The same, and the pivot across and q, in every lane.
  Lanes cLanes, snLanes, pivotX, ratioLanes, q;
  Lanes rowC{}, rowS{};

  TurnedCopy(float theta, float pivotX, float pivotY, float ratio)
      : c(std::cos(theta)), sn(std::sin(theta)), pivotY(pivotY), ratio(ratio),
        cLanes(Lanes{} + c), snLanes(Lanes{} + sn), pivotX(Lanes{} + pivotX),
        ratioLanes(Lanes{} + ratio), q(Lanes{} + pivotY * ratio) {}

  void startRow(float y) {
    const float d = (y - pivotY) * ratio;
    rowC = Lanes{} + c * d;
    rowS = Lanes{} + sn * d;
  }

  LanePlaces places(Lanes x) const {
    if (ratio == 0) raiseError(ErrorNumber::divisionByZero);
    const Lanes e = x - pivotX;
    return {cLanes * e + pivotX - rowS, (snLanes * e + q + rowC) / ratioLanes};
  }

  LaneRows rows(const LanePlaces& places, LaneInts lanes) const {
    const RoundedLanes y = roundedWithin(places.y, 200, lanes);
    return {y.within, rowOffsets(y.whole)};
  }
};

void drawTurnStep(Program& p, float theta) {
  const SessionState& s = p.state;
  drawCopy(p, TurnedCopy(theta, s.mods.pivotX, s.mods.pivotY, s.screenRatio));
}

// One copy with its distances from the pivot divided by the factor: a row's pixels share its
// place down the screen. A factor of 0 fails at the first row, whose division it is.
struct ScaledCopy {
  static constexpr bool placedAhead = false;
  float factor, pivotY;
  Lanes factorLanes, pivotX;  // in every lane
  float y = 0;
  LaneRows row{};

  ScaledCopy(float factor, float pivotX, float pivotY)
      : factor(factor), pivotY(pivotY), factorLanes(Lanes{} + factor), pivotX(Lanes{} + pivotX) {}

  void startRow(float rowY) {
    y = divideReal(rowY - pivotY, factor) + pivotY;
    const bool shown = y > -0.5f && y < 199.5f;
    row = {LaneInts{} + (shown ? -1 : 0), LaneInts{} + (shown ? rowOffset(cint(y)) : 0)};
  }

  LanePlaces places(Lanes x) const {
    if (factor == 0) raiseError(ErrorNumber::divisionByZero);
    return {(x - pivotX) / factorLanes + pivotX, Lanes{} + y};
  }

  LaneRows rows(const LanePlaces&, LaneInts lanes) const {
    return {lanes & row.shown, row.offsets};
  }
};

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
  const Screen screen = screenOf(p.machine);
  while (scanColour(p, screen, removeOld) && s.mods.allColours != 0 && s.currentColour < 3) {
    ++s.currentColour;
    store(s, nextColourEntry);
  }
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

void drawScaled(Program& p, float factor) {
  const SessionState& s = p.state;
  drawCopy(p, ScaledCopy(factor, s.mods.pivotX, s.mods.pivotY));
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
