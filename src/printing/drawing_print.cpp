// The drawing print. A band is printed column by column from the zone's right edge to its left,
// each screen column as repeatFactor identical lines that run from the band's top row to its
// bottom row; the first band covers N rows, each later one starts after the last and covers N - 1
// more, until the rest fits. Esc is looked for between two columns.
#include "printing/drawing_print.h"

#include <cmath>
#include <string>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "platform/tone.h"
#include "printing/printer_table.h"
#include "printing/screen_print.h"
#include "session/cursor.h"
#include "session/cursor_image.h"
#include "session/function_table.h"
#include "session/help.h"
#include "session/pages.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr char escape = '\x1b';
constexpr std::string_view pageEnd = "\x0c";
// With fewer rows a band the bands would never reach the zone's far edge.
constexpr int16_t fewestBandRows = 2;

// Characters per line of each pitch on an 80-column printer: 17, 12 and 10 per inch.
int16_t lineCapacity(int16_t pitchIndex) {
  constexpr int16_t capacities[] = {132, 96, 80};
  return capacities[pitchIndex - 1];
}

int16_t colourCount(const SessionState& s) { return static_cast<int16_t>(4 / s.screenMode); }

std::string defaultSymbols(const SessionState& s) {
  return colourCount(s) == 4 ? std::string(" +*\x7f") : std::string(" \x7f");
}

// Clears row 25, closes the printer and puts the cursor back: every print ends so.
void finishPrint(Program& p) {
  clearBottomRow(p);
  closeAll(p.machine);
  showCursor(p);
}

void askSymbols(Program& p) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  for (;;) {
    locateText(m, 25, 1);
    printText(m, "Enter" + printForm(colourCount(s)) + "symbols to print with ");
    const std::string answer = readWholeLine(m, "", false, true);
    s.print.colourSymbols = answer.empty() ? defaultSymbols(s) : answer;
    if (s.print.colourSymbols.size() == static_cast<size_t>(colourCount(s))) return;
    beep(m);
  }
}

// The message stays until a key is pressed; the size question would blank it at once.
void refuseSize(Program& p) {
  clearPromptArea(p);
  printText(p.machine, "SIZE NOT AVAILABLE WITH CURRENT PRINTER");
  waitKey(p.machine);
}

// A size too large for a whole number is as unusable as one whose bands hold too few rows.
void askSize(Program& p, const PrinterSetup& setup) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  for (;;) {
    locateText(m, 25, 1);
    printText(m, std::string(39, ' '));
    locateText(m, 25, 1);
    const std::string answer = readText(m, "Enter size", true);
    if (answer == "h") {
      showHelp(p, "hel");
      continue;
    }
    const double value = textToNumber(answer);
    if (value < 0.5) continue;
    if (value >= 32767.5) {
      refuseSize(p);
      continue;
    }
    s.print.sizeNumber = cint(value);
    decodeSize(s.print, s.print.sizeNumber);
    s.print.bandRows = bandRowsOf(s.print, s.screenMode);
    if (!setup.pitchCodes[s.print.pitchIndex - 1].empty() && s.print.bandRows >= fewestBandRows) return;
    refuseSize(p);
  }
}

// The line byte is judged before the printer is opened, so a table whose line byte no printer
// takes sends nothing at all.
int16_t lineByteOf(const PrintFields& print) {
  const int16_t byte = cint(print.lineFeedValue);
  if (byte < 0 || byte > 255) raiseError(ErrorNumber::illegalFunctionCall);
  return byte;
}

// One screen column of the band as repeatFactor printed lines. A zone marked with the cursor off
// the screen (sent there by "C" to a far centre) reaches pixels that read as -1, for which there
// is no symbol: the print stops there as an impossible request.
void printColumn(Program& p, int16_t x, char lineByte) {
  const SessionState& s = p.state;
  const PrintFields& print = s.print;
  std::string line;
  for (int16_t y = cint(print.bandStart); y <= cint(print.bandEnd); ++y) {
    const int16_t c = getPixel(p.machine, x, y);
    if (c < 0) raiseError(ErrorNumber::illegalFunctionCall);
    line.append(static_cast<size_t>(s.screenMode * print.repeatFactor), print.colourSymbols[c]);
  }
  line += lineByte;
  for (int16_t k = 0; k < print.repeatFactor; ++k) printToChannel(p.machine, line);
}

// False when Esc stopped the print; any other key is taken and dropped.
bool printBand(Program& p, char lineByte) {
  const SessionState& s = p.state;
  for (int16_t x = cint(s.farCornerX); x >= cint(s.anchorX); --x) {
    printColumn(p, x, lineByte);
    if (const std::string key = pollKey(p.machine); !key.empty() && key[0] == escape) return false;
  }
  return true;
}

void endPage(Machine& m) {
  printToChannel(m, pageEnd);
  endPrintStatement(m);
}

void firstBand(SessionState& s) {
  PrintFields& print = s.print;
  print.bandStart = s.anchorY;
  print.rowsLeft = std::fabs(s.anchorY - s.farCornerY) - print.bandRows;
  print.bandEnd = print.rowsLeft < 1 ? s.farCornerY : s.anchorY + (print.bandRows - 1);
}

void nextBand(SessionState& s) {
  PrintFields& print = s.print;
  print.rowsLeft = (s.farCornerY - print.bandEnd) - print.bandRows;
  print.bandStart = print.bandEnd + 1;
  print.bandEnd = print.rowsLeft < 1 ? s.farCornerY : print.bandEnd + (print.bandRows - 1);
}

void printBands(Program& p, const PrinterSetup& setup) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  const char lineByte = static_cast<char>(lineByteOf(s.print));
  openFile(m, "LPT1:", FileMode::Output);
  printToChannel(m, setup.pitchCodes[s.print.pitchIndex - 1]);
  endPrintStatement(m);
  firstBand(s);
  for (;;) {
    if (!printBand(p, lineByte)) return;
    const bool last = s.print.rowsLeft < 1;
    if (!last) nextBand(s);
    endPage(m);
    if (last) return;
  }
}

// A size is usable when its pitch has codes and its bands hold two rows or more; the sizes of
// repeat factor 1 have the most rows, so without one of them no size prints.
bool someSizePrints(const SessionState& s, const PrinterSetup& setup) {
  for (int16_t size = 1; size <= 3; ++size) {
    PrintFields trial = s.print;
    decodeSize(trial, size);
    if (!setup.pitchCodes[size - 1].empty() && bandRowsOf(trial, s.screenMode) >= fewestBandRows)
      return true;
  }
  return false;
}

// A printer on which no size prints is refused at once: its size question could never end.
void askPrinting(Program& p, const PrinterSetup& setup) {
  if (!someSizePrints(p.state, setup)) return refuseSize(p);
  askSymbols(p);
  askSize(p, setup);
  putBlock(p.machine, 0, 192, p.state.rowBlock, PutMode::Pset);
  printBands(p, setup);
}

[[noreturn]] void printZone(Program& p) {
  SessionState& s = p.state;
  if (s.printerNumber == 0) {
    clearPromptArea(p);
    printText(p.machine, "Select printer with F3");
    waitKey(p.machine);
    showCursor(p);
    resumeAt(ResumePoint::showCursorMode);
  }
  try {
    const PrinterSetup setup = readPrinterTable(p, s.printerNumber);
    s.print.printerWidth = cint(textToNumber(setup.widthText));
    s.print.lineFeedValue = static_cast<float>(textToNumber(setup.lineFeedText));
    askPrinting(p, setup);
  } catch (const PlatformError&) {
    finishPrint(p);
    throw;
  }
  finishPrint(p);
  resumeAt(ResumePoint::showCursorMode);
}

[[noreturn]] void completeZone(Program& p) {
  SessionState& s = p.state;
  s.farCornerX = s.cursorX;
  s.farCornerY = s.cursorY;
  s.cursorAction = CursorAction::none;
  orderCorners(p);
  restorePage(p);
  s.activeFunction = ActiveFunction::none;
  printZone(p);
}

[[noreturn]] void printWholeScreen(Program& p) {
  SessionState& s = p.state;
  s.activeFunction = ActiveFunction::none;
  s.anchorX = 0;
  s.farCornerX = static_cast<float>(320 * s.screenMode - 1);
  s.anchorY = 0;
  s.farCornerY = 199;
  hideCursor(p);
  printZone(p);
}

[[noreturn]] void markZone(Program& p) {
  startRubberBox(p);
  resumeAt(ResumePoint::pollKeys);
}

[[noreturn]] void printFunction(Program& p) {
  SessionState& s = p.state;
  if (s.activeFunction == ActiveFunction::print) completeZone(p);
  for (;;) {
    s.activeFunction = ActiveFunction::print;
    const std::string key = optionLine(p);
    if (key == "z") markZone(p);
    if (key == "Z") printWholeScreen(p);
    if (key == "p") {
      s.activeFunction = ActiveFunction::none;
      screenPrint(p);
    }
  }
}

}  // namespace

void decodeSize(PrintFields& print, int16_t sizeNumber) {
  print.repeatFactor = static_cast<int16_t>(sizeNumber / 3 + 1);
  print.pitchIndex = static_cast<int16_t>(sizeNumber % 3);
  if (print.pitchIndex == 0) {
    print.pitchIndex = 3;
    --print.repeatFactor;
  }
}

// The width is taken in reals and rounded before the whole-number division by the characters
// each pixel takes.
int16_t bandRowsOf(const PrintFields& print, int16_t screenMode) {
  const float characters =
      static_cast<float>(lineCapacity(print.pitchIndex)) * print.printerWidth / 80.0f - print.repeatFactor;
  return static_cast<int16_t>(cint(characters) / (screenMode * print.repeatFactor));
}

const FunctionRow printRow{.key = 4,
                           .label = "print",
                           .menuRow = ActiveFunction::print,
                           .continuable = true,
                           .body = printFunction};
