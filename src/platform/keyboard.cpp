// The emulated keyboard. A key taken from the front end is judged at once: a trapped key whose
// trap is On runs its handler right there, one whose trap is Stop is kept pending (one press per
// trap), and every other key goes to the caller. Line input echoes and edits at the text cursor.
#include "platform/keyboard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "platform/basic_numbers.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/platform_error.h"

namespace {

constexpr size_t maxLineLength = 254;

int trapOfKey(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  const auto code = static_cast<uint8_t>(key[1]);
  if (code >= scan::f1 && code <= scan::f10) return code - scan::f1 + 1;
  switch (code) {
    case scan::up: return 11;
    case scan::left: return 12;
    case scan::right: return 13;
    case scan::down: return 14;
    default: return 0;
  }
}

Trap& trapAt(Machine& m, int n) {
  if (n < 1 || n > trapCount) raiseError(5);
  return m.keyboard.traps[n - 1];
}

// A handler that returns leaves the interrupted step as it was, text cursor included.
void runHandler(Machine& m, int n) {
  Trap& trap = trapAt(m, n);
  trap.pending = false;
  if (!trap.handler) return;
  const int16_t row = m.display.textRow, column = m.display.textColumn;
  const bool cursorShown = m.display.textCursorShown;
  trap.handler();
  m.display.textRow = row;
  m.display.textColumn = column;
  m.display.textCursorShown = cursorShown;
}

std::optional<std::string> takeJudgedKey(Machine& m) {
  while (m.frontEnd.takeKey) {
    std::optional<std::string> key = m.frontEnd.takeKey(m);
    if (!key) return std::nullopt;
    const int n = trapOfKey(*key);
    if (n == 0) return key;
    Trap& trap = trapAt(m, n);
    if (trap.state == TrapState::Off) return key;
    if (trap.state == TrapState::Stop) trap.pending = true;
    else runHandler(m, n);
  }
  return std::nullopt;
}

// --- line input ---

struct LineInputFlag {
  Machine& m;
  explicit LineInputFlag(Machine& machine) : m(machine) { m.keyboard.lineInput = true; }
  ~LineInputFlag() { m.keyboard.lineInput = false; }
};

struct EchoedCharacter {
  int16_t row, column;
  uint64_t scrolls;
};

// Where an echoed character stands now: rows 1..24 may have scrolled since it was written.
void eraseEcho(Machine& m, const EchoedCharacter& echo) {
  int16_t row = echo.row;
  if (row < 25) row = static_cast<int16_t>(row - (m.display.scrolls - echo.scrolls));
  if (row >= 1) writeCell(m, row, echo.column, ' ');
  m.display.textRow = static_cast<int16_t>(std::max<int>(row, 1));
  m.display.textColumn = echo.column;
}

bool isPrintable(const std::string& key) {
  if (key.size() != 1) return false;
  const auto code = static_cast<uint8_t>(key[0]);
  return code >= 32 && code != 127;
}

std::string editLine(Machine& m) {
  LineInputFlag typing(m);
  std::string line;
  std::vector<EchoedCharacter> echoes;
  for (;;) {
    const std::string key = waitKey(m);
    if (key == "\r") return line;
    if (key == "\b" || key == "\x1b") {
      const size_t keep = key == "\b" && !line.empty() ? line.size() - 1 : 0;
      while (line.size() > keep) {
        eraseEcho(m, echoes.back());
        echoes.pop_back();
        line.pop_back();
      }
    } else if (isPrintable(key) && line.size() < maxLineLength) {
      echoes.push_back({m.display.textRow, m.display.textColumn, m.display.scrolls});
      line += key;
      printText(m, key);
    }
  }
}

std::string trimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Splits a typed line at commas outside quotes; a quoted item keeps its commas.
std::optional<std::vector<std::string>> splitItems(const std::string& line) {
  std::vector<std::string> items;
  size_t position = 0;
  for (;;) {
    const size_t start = line.find_first_not_of(' ', position);
    if (start != std::string::npos && line[start] == '"') {
      const size_t close = line.find('"', start + 1);
      if (close == std::string::npos) {
        items.push_back(line.substr(start + 1));
        return items;
      }
      items.push_back(line.substr(start + 1, close - start - 1));
      const size_t after = line.find_first_not_of(' ', close + 1);
      if (after == std::string::npos) return items;
      if (line[after] != ',') return std::nullopt;
      position = after + 1;
      continue;
    }
    const size_t comma = line.find(',', position);
    items.push_back(trimBlanks(std::string_view(line).substr(
        position, comma == std::string::npos ? std::string::npos : comma - position)));
    if (comma == std::string::npos) return items;
    position = comma + 1;
  }
}

std::optional<LineAnswer> answerOf(const std::string& item, ItemKind kind) {
  if (kind == ItemKind::Text) return LineAnswer{0, item};
  if (!isNumberText(item)) return std::nullopt;
  const double value = textToNumber(item);
  if (kind == ItemKind::Integer && (value < -32768.5 || value >= 32767.5)) return std::nullopt;
  return LineAnswer{value, item};
}

std::optional<std::vector<LineAnswer>> answersOf(const std::string& line,
                                                 const std::vector<ItemKind>& kinds) {
  const auto items = splitItems(line);
  if (!items || items->size() != kinds.size()) return std::nullopt;
  std::vector<LineAnswer> answers;
  for (size_t i = 0; i < kinds.size(); ++i) {
    auto answer = answerOf((*items)[i], kinds[i]);
    if (!answer) return std::nullopt;
    answers.push_back(std::move(*answer));
  }
  return answers;
}

// The key line: each label after its key number, in equal fields across row 25. In 40 columns
// a field holds the key's last digit and the first three letters of its label.
void drawSoftKeys(Machine& m) {
  const int field = textColumns(m.display) / 10;
  const bool wide = field >= 8;
  for (int n = 1; n <= 10; ++n) {
    std::string text = wide ? std::to_string(n) : std::to_string(n % 10);
    text += m.keyboard.softKeyLabels[n - 1];
    text.resize(wide ? field - 1 : field, ' ');
    text.resize(field, ' ');
    for (int i = 0; i < field; ++i)
      writeCell(m, 25, static_cast<int16_t>((n - 1) * field + i + 1),
                static_cast<uint8_t>(text[i]));
  }
}

void clearKeyLine(Machine& m) {
  for (int16_t column = 1; column <= textColumns(m.display); ++column)
    writeCell(m, 25, column, ' ');
}

}  // namespace

std::string extendedKey(uint8_t scanCode) { return std::string(1, '\0') + char(scanCode); }

// The letter keys by their place on the PC keyboard: the rows Q..P, A..L and Z..M.
uint8_t letterScanCode(char letter) {
  static constexpr std::array<uint8_t, 26> codes{
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  const int index = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  return index >= 0 && index < 26 ? codes[index] : 0;
}

void trapKey(Machine& m, int n, TrapState state) {
  Trap& trap = trapAt(m, n);
  trap.state = state;
  if (state == TrapState::Off) trap.pending = false;
  if (state == TrapState::On && trap.pending) runHandler(m, n);
}

// Every trap takes its new state before any pending press is handled, so a handler that resumes
// the command loop does not leave later traps behind in their old state.
void trapAllKeys(Machine& m, TrapState state) {
  for (Trap& trap : m.keyboard.traps) {
    trap.state = state;
    if (state == TrapState::Off) trap.pending = false;
  }
  if (state != TrapState::On) return;
  for (int n = 1; n <= trapCount; ++n)
    if (trapAt(m, n).pending && trapAt(m, n).state == TrapState::On) runHandler(m, n);
}

void setTrapHandler(Machine& m, int n, TrapHandler handler) {
  trapAt(m, n).handler = std::move(handler);
}

std::string pollKey(Machine& m) { return takeJudgedKey(m).value_or(""); }

std::string waitKey(Machine& m) {
  for (;;) {
    std::string key = pollKey(m);
    if (!key.empty()) return key;
    idleWait(m);
  }
}

void idleWait(Machine& m) {
  if (!m.frontEnd.idleWait) throw ProgramEnd{0, ""};
  m.frontEnd.idleWait(m);
}

void setSoftKey(Machine& m, int n, std::string_view label) {
  if (n < 1 || n > 10) raiseError(5);
  m.keyboard.softKeyLabels[n - 1] = std::string(label);
  if (m.keyboard.softKeysShown) drawSoftKeys(m);
}

void showSoftKeys(Machine& m, bool on) {
  m.keyboard.softKeysShown = on;
  if (on) drawSoftKeys(m);
  else clearKeyLine(m);
}

std::vector<LineAnswer> readLine(Machine& m, const LineRequest& request) {
  for (;;) {
    printText(m, request.prompt);
    if (request.questionMark) printText(m, "? ");
    const std::string line = editLine(m);
    std::optional<std::vector<LineAnswer>> answers;
    if (request.wholeLine) answers = std::vector<LineAnswer>{{0, line}};
    else answers = answersOf(line, request.items);
    if (answers) {
      if (!request.stayOnLine) newLine(m);
      return *answers;
    }
    newLine(m);
    printText(m, "?Redo from start");
    newLine(m);
  }
}

double readNumber(Machine& m, std::string_view prompt, bool stayOnLine) {
  return readLine(m, {prompt, {ItemKind::Number}, true, stayOnLine, false})[0].number;
}

std::string readText(Machine& m, std::string_view prompt, bool stayOnLine) {
  return readLine(m, {prompt, {ItemKind::Text}, true, stayOnLine, false})[0].text;
}

std::string readWholeLine(Machine& m, std::string_view prompt, bool questionMark,
                          bool stayOnLine) {
  return readLine(m, {prompt, {}, questionMark, stayOnLine, true})[0].text;
}
