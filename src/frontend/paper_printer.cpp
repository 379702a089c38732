// The paper printer. The bytes move a print head across the paper and the paper up past it; what
// the head prints is ink, small rectangles that are drawn on the sheet they fall on. The paper
// only ever moves up, so a sheet is finished, and handed over, as soon as the paper has passed it.
// A job is read twice: first to learn how wide its lines run, which decides the paper, then to
// print.
#include "frontend/paper_printer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "frontend/screen_picture.h"
#include "platform/font.h"
#include "platform/machine.h"

namespace {

// Paper feed in 1/432 inch: the 1/144 and 1/216 inch steps of the escape codes are whole units.
constexpr int64_t feedUnitsPerInch = 432;
constexpr int64_t sheetFeedUnits = 11 * feedUnitsPerInch;
constexpr int64_t marginFeedUnits = feedUnitsPerInch / 4;
constexpr int64_t pinFeedUnits = feedUnitsPerInch / 72;  // the pins are 1/72 inch apart
constexpr int glyphRows = 8;
constexpr int64_t sixthInch = feedUnitsPerInch / 6;
static_assert(sheetHeightInches * feedUnitsPerInch == sheetFeedUnits);
static_assert(paperMarginInches * feedUnitsPerInch == marginFeedUnits);

constexpr int sheetPixelHeight = static_cast<int>(sheetHeightInches * paperPixelsPerInch);
constexpr int64_t feedUnitsPerPixel = feedUnitsPerInch / paperPixelsPerInch;

// The 80-column printer's 8-inch line on letter paper, the 136 columns of a wide printer on wide
// paper.
struct Paper {
  double widthInches, lineInches;
};
constexpr Paper narrowPaper{8.5, 8.0};
constexpr Paper widePaper{14.875, 13.6};

constexpr uint8_t escape = 27, etx = 3, stx = 2;
constexpr double defaultDotsPerInch = 60;

// A printed rectangle: across in inches from the line's start, down in feed units from the top of
// the first sheet.
struct Ink {
  double left, right;
  int64_t top, bottom;
};

struct Head {
  double across = 0;
  int64_t down = marginFeedUnits;
  int64_t lineStep = sixthInch;
  bool elite = false, condensed = false;
  bool graphics = false;
  double dotsPerInch = defaultDotsPerInch;
};

struct PaperRun {
  Head head;
  int lineByte = '\r';
  double lineInches = widePaper.lineInches;
  double widest = 0;  // the farthest the head has printed, in inches from the line's start
  std::function<void(const Ink&)> ink;
  std::function<void(int64_t from, int64_t to, bool formFeed)> fed;
};

// --- the head and the paper ---

void feedTo(PaperRun& run, int64_t down, bool formFeed = false) {
  const int64_t from = std::exchange(run.head.down, down);
  if (run.fed) run.fed(from, down, formFeed);
}

void newLine(PaperRun& run) {
  run.head.across = 0;
  feedTo(run, run.head.down + run.head.lineStep);
}

// To the top of the next form: the paper never stays on the sheet it was on.
void formFeed(PaperRun& run) {
  run.head.across = 0;
  const int64_t sheet = (run.head.down - marginFeedUnits) / sheetFeedUnits;
  feedTo(run, (sheet + 1) * sheetFeedUnits + marginFeedUnits, true);
}

void printInk(PaperRun& run, double left, double right, int64_t top, int64_t bottom) {
  if (run.ink) run.ink({left, right, top, bottom});
}

// The pitch 10 per inch, 12 in elite, 17 condensed (which elite overrides).
double characterWidth(const Head& head) {
  if (head.elite) return 1.0 / 12;
  return head.condensed ? 1.0 / 17 : 1.0 / 10;
}

// Each run of set bits in a font row is one stroke of ink.
void printGlyphRow(PaperRun& run, uint8_t bits, double column, int64_t top) {
  const auto set = [bits](int k) { return k < 8 && (bits & (0x80 >> k)); };
  for (int first = 0; first < 8; ++first) {
    if (!set(first)) continue;
    int end = first;
    while (set(end)) ++end;
    printInk(run, run.head.across + first * column, run.head.across + end * column, top, top + pinFeedUnits);
    first = end;
  }
}

// A character is the font's 8 x 8 glyph, eight pin rows high and one pitch wide; 127, the darkest
// symbol of the drawing print, fills its whole cell so that dark areas print solid.
void printGlyph(PaperRun& run, uint8_t code, double width) {
  const Head& head = run.head;
  if (code == 127) {
    printInk(run, head.across, head.across + width, head.down, head.down + glyphRows * pinFeedUnits);
    return;
  }
  const Glyph& glyph = fontGlyph(code);
  for (int row = 0; row < glyphRows; ++row) printGlyphRow(run, glyph[row], width / 8, head.down + row * pinFeedUnits);
}

// A character that no longer fits on the line goes to the start of the next, as the printer's
// full line buffer does. The run that only measures the lines draws no glyphs.
void printCharacter(PaperRun& run, uint8_t code) {
  const double width = characterWidth(run.head);
  if (run.head.across + width > run.lineInches + 1e-9) newLine(run);
  if (code != ' ' && run.ink) printGlyph(run, code, width);
  run.head.across += width;
  run.widest = std::max(run.widest, run.head.across);
}

// One column of dots, bit 0 on the top pin; dots beyond the end of the line are lost. The run
// that only measures the lines draws none.
void printDots(PaperRun& run, uint8_t bits) {
  Head& head = run.head;
  const double width = 1.0 / head.dotsPerInch;
  if (head.across + width <= run.lineInches + 1e-9) {
    // the dots of neighbouring pins touch, so each run of set bits is one stroke
    for (int pin = 0; run.ink && pin < 7; ++pin) {
      if (!(bits & (1 << pin))) continue;
      int end = pin;
      while (end < 7 && (bits & (1 << end))) ++end;
      printInk(run, head.across, head.across + width, head.down + pin * pinFeedUnits, head.down + end * pinFeedUnits);
      pin = end;
    }
    run.widest = std::max(run.widest, head.across + width);
  }
  head.across += width;
}

void tab(Head& head) {
  const double stop = 8 * characterWidth(head);
  head.across = (std::floor(head.across / stop + 1e-9) + 1) * stop;
}

// --- escape sequences ---

// Sequences the printer knows but this paper does not show, with the bytes they take after their
// letter, so that their parameters are never printed as text.
struct SkippedEscape {
  uint8_t code;
  int parameters;
};
constexpr SkippedEscape skippedEscapes[] = {
    {'!', 1}, {'-', 1}, {'Q', 1}, {'l', 1}, {'N', 1}, {'W', 1}, {'S', 1}, {'U', 1}, {'x', 1},
    {'k', 1}, {'p', 1}, {'R', 1}, {'t', 1}, {'w', 1}, {'a', 1}, {'q', 1}, {'r', 1}, {'j', 1},
    {'/', 1}, {'I', 1}, {'i', 1}, {'s', 1}, {'m', 1}, {' ', 1}, {'e', 2}, {'f', 2}, {'$', 2},
    {'\\', 2}, {':', 3}};

size_t skipBitImage(std::string_view bytes, size_t at, size_t bytesPerColumn) {
  if (at + 2 > bytes.size()) return bytes.size();
  const size_t columns = uint8_t(bytes[at]) + 256 * size_t(uint8_t(bytes[at + 1]));
  return std::min(bytes.size(), at + 2 + columns * bytesPerColumn);
}

size_t skipToNul(std::string_view bytes, size_t at) {
  const size_t nul = bytes.find('\0', at);
  return nul == std::string_view::npos ? bytes.size() : nul + 1;
}

// Sequences whose length depends on what they carry, and the rest by the table; an unknown
// letter is dropped with its escape.
size_t skipEscape(std::string_view bytes, size_t at, uint8_t code) {
  switch (code) {
    case 'K': case 'L': case 'Y': case 'Z': return skipBitImage(bytes, at, 1);
    case '*':
    case '^': {
      if (at >= bytes.size()) return at;
      const uint8_t density = bytes[at];
      return skipBitImage(bytes, at + 1, code == '^' ? 2 : density >= 32 ? 3 : 1);
    }
    case 'D': case 'B': return skipToNul(bytes, at);
    case 'b': return skipToNul(bytes, std::min(at + 1, bytes.size()));
    case 'C': return std::min(bytes.size(), at + (at < bytes.size() && bytes[at] == 0 ? 2 : 1));
    default: break;
  }
  for (const SkippedEscape& skipped : skippedEscapes)
    if (skipped.code == code) return std::min(bytes.size(), at + skipped.parameters);
  return at;
}

// The sequences of the dot printer's own set, after ESC %: the line step in 1/144 inch and the
// dot columns per inch as three digits. The two come at the head of every dot picture.
size_t okiEscape(PaperRun& run, std::string_view bytes, size_t at) {
  if (at >= bytes.size()) return at;
  const uint8_t code = bytes[at++];
  if (code == '9' && at < bytes.size()) {
    run.head.lineStep = 3 * int64_t(uint8_t(bytes[at]));
    return at + 1;
  }
  if (code == 'C' && at + 3 <= bytes.size()) {
    const std::string_view digits = bytes.substr(at, 3);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const int density = std::stoi(std::string(digits));
      if (density > 0) run.head.dotsPerInch = density;
    }
    return at + 3;
  }
  return at;
}

uint8_t parameter(std::string_view bytes, size_t& at) {
  return at < bytes.size() ? static_cast<uint8_t>(bytes[at++]) : 0;
}

size_t escapeSequence(PaperRun& run, std::string_view bytes, size_t at) {
  if (at >= bytes.size()) return at;
  Head& head = run.head;
  const uint8_t code = bytes[at++];
  switch (code) {
    case 'P': head.elite = false; break;
    case 'M': head.elite = true; break;
    case 15: head.condensed = true; break;
    case '0': head.lineStep = feedUnitsPerInch / 8; break;
    case '1': head.lineStep = 7 * pinFeedUnits; break;
    case '2': head.lineStep = sixthInch; break;
    case '3': head.lineStep = 2 * int64_t(parameter(bytes, at)); break;
    case 'A': head.lineStep = pinFeedUnits * parameter(bytes, at); break;
    case 'J': feedTo(run, head.down + 2 * int64_t(parameter(bytes, at))); break;
    case '@': head = Head{0, head.down}; break;
    case '%': return okiEscape(run, bytes, at);
    default: return skipEscape(bytes, at, code);
  }
  return at;
}

// --- the bytes ---

// In dot-graphics mode only bytes of bit 7 print; ETX leads its commands.
size_t graphicsByte(PaperRun& run, std::string_view bytes, size_t at, uint8_t byte) {
  if (byte >= 128) {
    printDots(run, byte & 0x7F);
    return at;
  }
  if (byte != etx || at >= bytes.size()) return at;
  const uint8_t command = bytes[at++];
  if (command == '\n') newLine(run);
  else if (command == '\r') run.head.across = 0;
  else if (command == stx) run.head.graphics = false;
  return at;
}

void controlByte(PaperRun& run, uint8_t byte) {
  Head& head = run.head;
  switch (byte) {
    case '\r': head.across = 0; break;
    case '\n':
    case '\v': newLine(run); break;
    case '\f': formFeed(run); break;
    case '\b': head.across = std::max(0.0, head.across - characterWidth(head)); break;
    case '\t': tab(head); break;
    case 15: head.condensed = true; break;
    case 18: head.condensed = false; break;
    case etx: head.graphics = true; break;
    default: break;  // bell, shift codes and the like change nothing on paper here
  }
}

// The line byte returns the head and feeds a line; a line feed straight after a carriage return
// that did so is the other half of the same line end.
void printBytes(PaperRun& run, std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const uint8_t byte = bytes[at++];
    if (run.head.graphics) {
      at = graphicsByte(run, bytes, at, byte);
    } else if (byte == run.lineByte) {
      newLine(run);
      if (byte == '\r' && at < bytes.size() && bytes[at] == '\n') ++at;
    } else if (byte == escape) {
      at = escapeSequence(run, bytes, at);
    } else if (byte < 32) {
      controlByte(run, byte);
    } else {
      printCharacter(run, byte);
    }
  }
}

// --- the sheets ---

// A sheet leaves the printer when the paper has passed its end. One with ink is handed over;
// blank ones wait until a sheet with ink follows them, so a job's trailing blank sheets never
// come out. A blank sheet that the lines only ran onto, past the end of the sheet before, and that
// a form feed then ejects (as the band of a print that ends just past a sheet's end does) is no
// sheet the user wanted, and is not kept either.
struct Sheets {
  int width = 0;
  std::map<int64_t, Sheet> printed;  // sheets with ink not handed over yet, empty past the most
  std::set<int64_t> ejectedBlank;
  bool cameByLines = false;  // whether the paper came onto the sheet under the head by line feeds
  int64_t next = 0;          // the first sheet not handed over
  int64_t blankWaiting = 0;
  size_t handedOver = 0, most = 0, leftOut = 0;
  const std::function<void(Sheet&&)>* done = nullptr;
};

Sheet blankSheet(int width) {
  return {width, sheetPixelHeight, std::vector<uint8_t>(size_t(width) * sheetPixelHeight, paperWhite)};
}

void handOverOne(Sheets& sheets, Sheet&& sheet) {
  if (sheets.handedOver == sheets.most) {
    ++sheets.leftOut;
    return;
  }
  ++sheets.handedOver;
  (*sheets.done)(std::move(sheet));
}

void sheetLeaves(Sheets& sheets) {
  const int64_t leaving = sheets.next++;
  if (sheets.ejectedBlank.erase(leaving)) return;
  const auto found = sheets.printed.find(leaving);
  if (found == sheets.printed.end()) {
    ++sheets.blankWaiting;
    return;
  }
  Sheet sheet = std::move(found->second);
  sheets.printed.erase(found);
  // past the most, the blank sheets are only counted: a job of a million form feeds stays quick
  for (; sheets.blankWaiting > 0 && sheets.handedOver < sheets.most; --sheets.blankWaiting)
    handOverOne(sheets, blankSheet(sheets.width));
  sheets.leftOut += std::exchange(sheets.blankWaiting, 0);
  handOverOne(sheets, std::move(sheet));
}

// Rounded half up, as lround would round these positive positions, without its cost in the many
// strokes of a sheet.
int pixelAcross(double inches) { return static_cast<int>((paperMarginInches + inches) * paperPixelsPerInch + 0.5); }
int64_t pixelDown(int64_t feedUnits) { return (feedUnits + feedUnitsPerPixel / 2) / feedUnitsPerPixel; }

// Past the most sheets a sheet's ink only counts, it is not drawn.
Sheet* sheetToDrawOn(Sheets& sheets, int64_t sheet) {
  auto [at, made] = sheets.printed.try_emplace(sheet);
  if (made && sheets.handedOver < sheets.most) at->second = blankSheet(sheets.width);
  return at->second.pixels.empty() ? nullptr : &at->second;
}

// A rectangle of ink may run over the perforation onto the next sheet.
void drawInk(Sheets& sheets, const Ink& ink) {
  const int left = std::clamp(pixelAcross(ink.left), 0, sheets.width);
  const int right = std::clamp(pixelAcross(ink.right), left, sheets.width);
  const int64_t bottom = pixelDown(ink.bottom);
  for (int64_t row = pixelDown(ink.top); row < bottom;) {
    const int64_t sheet = row / sheetPixelHeight;
    const int64_t end = std::min(bottom, (sheet + 1) * sheetPixelHeight);
    Sheet* drawn = sheet < sheets.next ? nullptr : sheetToDrawOn(sheets, sheet);
    for (; drawn && row < end; ++row) {
      uint8_t* line = &drawn->pixels[size_t(row % sheetPixelHeight) * sheets.width];
      std::fill(line + left, line + right, inkBlack);
    }
    row = end;
  }
}

int64_t sheetAt(int64_t down) { return down / sheetFeedUnits; }

void paperFed(Sheets& sheets, int64_t from, int64_t to, bool formFeed) {
  const int64_t sheet = sheetAt(from);
  if (sheetAt(to) != sheet) {
    if (formFeed && sheets.cameByLines && !sheets.printed.contains(sheet)) sheets.ejectedBlank.insert(sheet);
    sheets.cameByLines = !formFeed;
  }
  while ((sheets.next + 1) * sheetFeedUnits <= to) sheetLeaves(sheets);
}

const Paper& paperFor(std::string_view bytes, int lineByte) {
  PaperRun measure;
  measure.lineByte = lineByte;
  printBytes(measure, bytes);
  return measure.widest > narrowPaper.lineInches + 1e-9 ? widePaper : narrowPaper;
}

}  // namespace

size_t renderJobSheets(std::string_view bytes, int lineByte, const std::function<void(Sheet&&)>& sheetDone,
                       size_t mostSheets) {
  const Paper& paper = paperFor(bytes, lineByte);
  Sheets sheets;
  sheets.width = static_cast<int>(std::lround(paper.widthInches * paperPixelsPerInch));
  sheets.done = &sheetDone;
  sheets.most = mostSheets;
  PaperRun run;
  run.lineByte = lineByte;
  run.lineInches = paper.lineInches;
  run.ink = [&sheets](const Ink& ink) { drawInk(sheets, ink); };
  run.fed = [&sheets](int64_t from, int64_t to, bool formFeed) { paperFed(sheets, from, to, formFeed); };
  printBytes(run, bytes);
  while (!sheets.printed.empty()) sheetLeaves(sheets);
  return sheets.leftOut;
}

std::vector<Sheet> renderJob(std::string_view bytes, int lineByte, size_t mostSheets) {
  std::vector<Sheet> sheets;
  renderJobSheets(bytes, lineByte, [&sheets](Sheet&& sheet) { sheets.push_back(std::move(sheet)); }, mostSheets);
  return sheets;
}

void tellSheetsLeftOut(const std::filesystem::path& job, size_t rendered, size_t leftOut) {
  std::cout << "Left out " << leftOut << (leftOut == 1 ? " sheet" : " sheets") << " of " << job.string()
            << " after the first " << rendered << " (merigraf convert --max-sheets N renders more)" << std::endl;
}

void writeSheetPng(const std::filesystem::path& path, const Sheet& sheet) {
  writeBlackAndWhitePng(path, sheet.width, sheet.height, sheet.pixels.data(), paperPixelsPerInch);
}

namespace {

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(file), {}};
}

// The pictures first, each named as it is written, then what else the job becomes; a job with
// more sheets than are rendered says so.
void printSheetsOf(const std::filesystem::path& job, int lineByte, const JobRecords& records) {
  int number = 0;
  SheetRecord record;
  const size_t leftOut = renderJobSheets(fileBytes(job), lineByte, [&](Sheet&& sheet) {
    std::filesystem::path picture = job;
    picture.replace_filename(job.stem().string() + "-" + std::to_string(++number) + ".png");
    writeSheetPng(picture, sheet);
    std::cout << "Saved " << picture.string() << std::endl;
    if (number == 1 && records) record = records(job);
    if (record.add) record.add(sheet);
  });
  if (leftOut > 0) tellSheetsLeftOut(job, size_t(number), leftOut);
  if (record.finish) record.finish();
}

}  // namespace

void attachPaperPrinter(Machine& m, std::function<int()> lineByte, JobRecords records) {
  m.frontEnd.printerJobClosed = [lineByte, records](Machine&, const std::filesystem::path& job) {
    try {
      printSheetsOf(job, lineByte ? lineByte() : '\r', records);
    } catch (const std::runtime_error& error) {
      std::cerr << "merigraf: " << error.what() << "\n";
    }
  };
}
