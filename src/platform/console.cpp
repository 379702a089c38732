// The console. Text goes to the display's cells at the text cursor, wrapping at the end of a row
// and scrolling rows 1..24 past row 24, so that row 25 keeps the prompt and key line. A typed
// line is echoed and edited where it is typed; its items are judged only when Enter ends it.
#include "platform/console.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/basic_numbers.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform_error.h"

namespace {

constexpr size_t maxLineLength = 254;

struct LineInputFlag {
  Machine& m;
  explicit LineInputFlag(Machine& machine) : m(machine) { m.console.lineInput = true; }
  ~LineInputFlag() { m.console.lineInput = false; }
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

// Characters past lastColumn are not taken, so that the echo does not run onto the next row.
std::string editLine(Machine& m, int lastColumn) {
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
    } else if (isPrintable(key) && line.size() < maxLineLength &&
               m.display.textColumn <= lastColumn) {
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
    text += m.console.softKeyLabels[n - 1];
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

void clearScreen(Machine& m) {
  clearDisplay(m);
  if (m.console.softKeysShown) drawSoftKeys(m);
}

void printText(Machine& m, std::string_view text) {
  Display& display = m.display;
  for (char c : text) {
    writeCell(m, display.textRow, display.textColumn, static_cast<uint8_t>(c));
    if (++display.textColumn > textColumns(display)) newLine(m);
  }
}

void printInRow(Machine& m, std::string_view text) {
  const int room = textColumns(m.display) - m.display.textColumn;
  printText(m, text.substr(0, static_cast<size_t>(std::max(room, 0))));
}

void printNumber(Machine& m, int16_t value) { printText(m, printForm(value)); }
void printNumber(Machine& m, float value) { printText(m, printFormText(value).view()); }

void printFormatted(Machine& m, std::string_view format, float value) {
  if (const std::optional<FieldText> field = formattedField(format, value))
    printText(m, field->view());
  else
    printText(m, formattedForm(format, value));
}

// A new line below row 24 scrolls rows 1..24 and stays on row 24: row 25 never scrolls.
void newLine(Machine& m) {
  Display& display = m.display;
  display.textColumn = 1;
  if (display.textRow < scrollingRows) {
    ++display.textRow;
    return;
  }
  scrollTextRows(m);
  display.textRow = scrollingRows;
}

void nextPrintZone(Machine& m) {
  constexpr int zoneWidth = 14;
  const int next = ((m.display.textColumn - 1) / zoneWidth + 1) * zoneWidth + 1;
  if (next > textColumns(m.display)) {
    newLine(m);
    return;
  }
  printText(m, std::string(next - m.display.textColumn, ' '));
}


void setSoftKey(Machine& m, int n, std::string_view label) {
  if (n < 1 || n > 10) raiseError(ErrorNumber::illegalFunctionCall);
  m.console.softKeyLabels[n - 1] = std::string(label);
  if (m.console.softKeysShown) drawSoftKeys(m);
}

void showSoftKeys(Machine& m, bool on) {
  m.console.softKeysShown = on;
  if (on) drawSoftKeys(m);
  else clearKeyLine(m);
}

// A wrong answer on a kept row: the question and the answer give way to "?Redo from start? ",
// which is shorter than most questions and leaves room for the answer on the row.
void redoInRow(Machine& m, int16_t row, int16_t column) {
  for (int16_t c = column; c <= m.display.textColumn && c <= textColumns(m.display); ++c)
    writeCell(m, row, c, ' ');
  locateText(m, row, column);
  printInRow(m, "?Redo from start");
}

// A line read on row 25 always keeps to it: past its end the rows above would scroll, and the
// drawing with them.
std::vector<LineAnswer> readLine(Machine& m, const LineRequest& request) {
  const int16_t row = m.display.textRow, column = m.display.textColumn;
  const bool keepRow = request.keepRow || row == textRows;
  const int lastColumn = keepRow ? textColumns(m.display) - 1 : std::numeric_limits<int>::max();
  const auto print = [&m, keepRow](std::string_view text) {
    if (keepRow) printInRow(m, text);
    else printText(m, text);
  };
  std::string_view prompt = request.prompt;
  for (;;) {
    print(prompt);
    if (request.questionMark) print("? ");
    const std::string line = editLine(m, lastColumn);
    std::optional<std::vector<LineAnswer>> answers;
    if (request.wholeLine) answers = std::vector<LineAnswer>{{0, line}};
    else answers = answersOf(line, request.items);
    if (answers) {
      if (!request.stayOnLine && !keepRow) newLine(m);
      return *answers;
    }
    if (keepRow) {
      redoInRow(m, row, column);
      prompt = "";
      continue;
    }
    newLine(m);
    printText(m, "?Redo from start");
    newLine(m);
  }
}

double readNumber(Machine& m, std::string_view prompt, bool stayOnLine) {
  return readLine(m, {prompt, {ItemKind::Number}, true, stayOnLine, false})[0].number;
}

double readNumberInRow(Machine& m, std::string_view prompt, ItemKind kind) {
  LineRequest request{prompt, {kind}};
  request.keepRow = true;
  return readLine(m, request)[0].number;
}

std::string readText(Machine& m, std::string_view prompt, bool stayOnLine) {
  return readLine(m, {prompt, {ItemKind::Text}, true, stayOnLine, false})[0].text;
}

std::string readWholeLine(Machine& m, std::string_view prompt, bool questionMark,
                          bool stayOnLine) {
  return readLine(m, {prompt, {}, questionMark, stayOnLine, true})[0].text;
}
