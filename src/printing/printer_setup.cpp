// Printer set-up. Each dialogue clears the screen and leaves what it wrote standing above the
// option line until the user leaves the function, when the drawing comes back from its page.
// Reviewing or selecting a printer makes it the current printer; only the select dialogue saves
// it as the default. The add dialogue refuses the two bytes that a table cannot hold, a double
// quote (which would end its field) and the end-of-file byte, so a table always reads back as
// it was entered.
#include "printing/printer_setup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "errors/error_trap.h"
#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "printing/printer_table.h"
#include "session/cursor_image.h"
#include "session/function_table.h"
#include "session/pages.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr int16_t tablesListed = 9;  // the digits repeat after 9: the listing could run on for ever
constexpr char quoteCode = 34, endOfFileCode = 26;

struct Pitch {
  int16_t charactersPerInch;
  std::string_view stepLabel;
};

constexpr std::array<Pitch, 3> pitches{Pitch{17, "10/144"}, Pitch{12, "12/144"}, Pitch{10, "1/8"}};

void printLine(Program& p, std::string_view text) {
  printText(p.machine, text);
  newLine(p.machine);
}

// The first question of each dialogue: true for "y", false for "n"; any other key asks again.
bool confirmDialogue(Program& p, std::string_view question) {
  SessionState& s = p.state;
  for (;;) {
    clearPromptArea(p);
    printText(p.machine, question);
    s.keyText = waitKey(p.machine);
    if (s.keyText == "y") return true;
    if (s.keyText == "n") return false;
  }
}

int16_t readInteger(Program& p, std::string_view prompt) {
  return cint(readLine(p.machine, {prompt, {ItemKind::Integer}})[0].number);
}

// --- review ---

void showCodes(Program& p, const Pitch& pitch, const std::string& codes) {
  Machine& m = p.machine;
  printText(m, "Code for");
  printNumber(m, pitch.charactersPerInch);
  printText(m, "cpi is ");
  for (const char code : codes) printNumber(m, static_cast<int16_t>(static_cast<uint8_t>(code)));
  newLine(m);
}

void reviewPrinter(Program& p) {
  SessionState& s = p.state;
  if (!confirmDialogue(p, "Review printer set up (y/n)?")) return;
  clearScreen(p.machine);
  int16_t number = readInteger(p, "Enter printer number to review");
  while (number == 0 && s.printerNumber == 0) number = readInteger(p, "Enter printer number to review");
  if (number != 0) s.printerNumber = number;
  const PrinterSetup setup = readPrinterTable(p, s.printerNumber);
  printLine(p, "Current printer is " + setup.printerName);
  printLine(p, "Code for line feed carriage return is " + setup.lineFeedText);
  printLine(p, "Printer width is " + setup.widthText + " columns at 10 cpi");
  for (size_t k = 0; k < pitches.size(); ++k) showCodes(p, pitches[k], setup.pitchCodes[k]);
}

// --- select ---

// The listing ends at the first number without a table: the error trap passes over the missing
// file and goes on after this step.
void listTables(Program& p) {
  trapStep(p, Step::printerTableListing, [&p] {
    for (int16_t i = 1; i <= tablesListed; ++i) {
      const std::string name = readPrinterName(p, i);
      printLine(p, printForm(i) + "-" + name);
    }
  });
}

void showCurrentPrinter(Program& p) {
  const int16_t number = p.state.printerNumber;
  newLine(p.machine);
  if (number == 0) printLine(p, "No printer is selected");
  else printLine(p, std::string("Current printer is PRNTR") + tableDigit(number) + ".TBL");
}

void offerDefault(Program& p) {
  SessionState& s = p.state;
  for (;;) {
    printLine(p, "Do you wish to save this as the default printer (y/n)?");
    s.keyText = waitKey(p.machine);
    if (s.keyText == "n") return;
    if (s.keyText == "y") break;
  }
  writeDefaultPrinter(p, s.printerNumber);
}

void selectPrinter(Program& p) {
  SessionState& s = p.state;
  if (!confirmDialogue(p, "Select printer (y/n)?")) return;
  clearScreen(p.machine);
  listTables(p);
  int16_t number;
  do {
    showCurrentPrinter(p);
    number = readInteger(p, "Enter printer number to use");
  } while (number == 0 && s.printerNumber == 0);
  if (number == 0) return;
  s.printerNumber = number;
  offerDefault(p);
}

// --- add ---

// The numbers of a code list: every single blank ends a piece, and the last piece runs to the end.
std::vector<double> pieceValues(std::string_view text) {
  std::vector<double> values;
  for (size_t start = 0;;) {
    const size_t blank = text.find(' ', start);
    values.push_back(textToNumber(text.substr(start, blank - start)));
    if (blank == std::string_view::npos) return values;
    start = blank + 1;
  }
}

// Only rounded here: the range of each code is checked when the list is built.
bool holdsUnstorableCode(std::string_view text) {
  const std::vector<double> values = pieceValues(text);
  return std::any_of(values.begin(), values.end(), [](double value) {
    return std::round(value) == quoteCode || std::round(value) == endOfFileCode;
  });
}

// An answer that becomes a text field of the table: a double quote in it would end the field.
std::string readTableText(Program& p, std::string_view prompt, bool wholeLine) {
  for (;;) {
    std::string text = wholeLine ? readWholeLine(p.machine, prompt, false, false)
                                 : readText(p.machine, prompt);
    if (text.find('"') == std::string::npos) return text;
    printLine(p, "A printer table cannot hold a double quote");
  }
}

std::string readCodeText(Program& p) {
  for (;;) {
    std::string text = readWholeLine(p.machine, "", false, false);
    if (!holdsUnstorableCode(text)) return text;
    printLine(p, "A printer table cannot hold the codes 34 and 26");
  }
}

// The line feed is kept as typed, and read again at every print: one that names no byte would
// fail there, or the first time the paper printer looks for its line ends.
std::string readLineFeed(Program& p) {
  for (;;) {
    printLine(p, "Enter decimal equivalent for linefeed ");
    std::string text = readTableText(p, "", true);
    if (namesLineByte(text)) return text;
  }
}

bool isPrinterWidth(const std::string& widthText) {
  const double columns = std::round(textToNumber(widthText));
  return columns == 80 || columns == 132;
}

std::string readPitchCodes(Program& p, const Pitch& pitch) {
  printText(p.machine, "Enter decimal equivalent for printer to initialize");
  printNumber(p.machine, pitch.charactersPerInch);
  printLine(p, "cpi.");
  const std::string pitchText = readCodeText(p);
  printLine(p, "Enter decimal equivalent for printer to step " + std::string(pitch.stepLabel) + "in");
  const std::string stepText = readCodeText(p);
  return codeList(pitchText + " " + stepText);
}

void designatePrinter(Program& p) {
  SessionState& s = p.state;
  s.printerNumber = readInteger(p, "Enter single number to designate printer");
  while (s.printerNumber < 1 || s.printerNumber > 9) {
    printLine(p, "Only nine printer types can be saved. Select number 1-9");
    s.printerNumber = readInteger(p, "Enter single number to designate printer");
  }
}

void addPrinter(Program& p) {
  SessionState& s = p.state;
  if (!confirmDialogue(p, "Add new printer set up (y/n)?")) return;
  clearScreen(p.machine);
  PrinterSetup& setup = s.printerSetup;
  setup.printerName = readTableText(p, "Enter name of printer", false);
  setup.lineFeedText = readLineFeed(p);
  do {
    setup.widthText = readTableText(p, "Is the printer 80 columns or 132 columns wide at 10 cpi", false);
  } while (!isPrinterWidth(setup.widthText));
  for (size_t k = 0; k < pitches.size(); ++k) setup.pitchCodes[k] = readPitchCodes(p, pitches[k]);
  designatePrinter(p);
  writePrinterTable(p, s.printerNumber, setup);
}

// --- the option line ---

[[noreturn]] void leaveSetup(Program& p) {
  p.state.activeFunction = ActiveFunction::none;
  restorePage(p);
  showCursor(p);
  resumeAt(ResumePoint::showCursorMode);
}

void runOption(Program& p, const std::string& key) {
  if (key == "n" || key == "e") leaveSetup(p);
  if (key == "r") reviewPrinter(p);
  else if (key == "s") selectPrinter(p);
  else if (key == "a") addPrinter(p);
}

// Continued while it waits at its option line, the function acts at once on the last key read.
[[noreturn]] void setupFunction(Program& p) {
  SessionState& s = p.state;
  if (s.activeFunction != ActiveFunction::setup) {
    s.activeFunction = ActiveFunction::setup;
    optionLine(p);
  }
  for (;;) {
    runOption(p, s.keyText);
    optionLine(p);
  }
}

}  // namespace

std::string codeList(std::string_view text) {
  std::string codes;
  for (const double value : pieceValues(text)) {
    const int16_t code = cint(value);
    if (code < 0 || code > 255) raiseError(ErrorNumber::illegalFunctionCall);
    codes += static_cast<char>(code);
  }
  return codes;
}

void writeDefaultPrinter(Program& p, int16_t number) {
  openFile(p.machine, "mergf.dft", FileMode::Output);
  printToChannel(p.machine, printForm(number));
  endPrintStatement(p.machine);
  closeAll(p.machine);
}

const FunctionRow setupRow{.key = 3,
                           .label = "setup",
                           .menuRow = ActiveFunction::setup,
                           .continuable = true,
                           .body = setupFunction};
