// Scenario runs: the program binary on a fresh temporary home, started in a work folder where
// the script's snapshot files land.
#include "scenario.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/code_page.h"

namespace fs = std::filesystem;

namespace {

// Builds a temporary home and work folder for a scenario, runs the program binary there through
// the shell and reads back what the run left: text screens, state as JSON and video memory dumps.
// Files travel as whole byte strings, and one that cannot be opened reads as empty, so a missing
// snapshot shows up later as blank rows or a "no member" error.
std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  return {std::istreambuf_iterator<char>(file), {}};
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The opening quote is part of the key, so cursorX is not found inside newCursorX. The first match
// wins, at whatever depth it stands.
size_t valueStart(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const size_t at = json.find(key);
  if (at == std::string::npos) throw std::runtime_error("no member " + name);
  return at + key.size();
}

}  // namespace

Scenario::Scenario() {
  char pattern[] = "/tmp/merigraf-scenario-XXXXXX";
  // mkdtemp writes the folder's final name over the X's, so the pattern has to be a writable
  // array.
  root = mkdtemp(pattern);
  home = root / "home";
  work = root / "work";
  fs::create_directories(home / "a");
  fs::create_directories(home / "b");
  fs::create_directories(work);
  for (const auto& entry : fs::directory_iterator(MERIGRAF_DATA))
    fs::copy_file(entry.path(), home / entry.path().filename());
}

Scenario::~Scenario() {
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  if (!::testing::Test::HasFailure()) fs::remove_all(root, ignored);
  else std::cerr << "scenario kept in " << root << "\n";
}

RunResult Scenario::run(const std::string& keys, const std::string& options) const {
  write("keys.txt", keys);
  // A program that hangs fails its test instead of holding up the whole suite.
  const std::string command = "cd " + shellQuoted(work.string()) + " && timeout -k 5 " +
                              std::to_string(timeLimitSeconds) + " " + MERIGRAF_BINARY +
                              " --home " + shellQuoted(home.string()) + " " + options +
                              " --keys keys.txt 2>errors.txt";
  const int raw = std::system(command.c_str());
  // system returns a wait status, not an exit code. A run stopped at the time limit gives
  // timeout's own code, 124.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read("errors.txt")};
}

std::string Scenario::read(const fs::path& file) const { return readFile(work / file); }

void Scenario::write(const fs::path& file, const std::string& bytes) const {
  std::ofstream out(work / file, std::ios::binary);
  out << bytes;
}

namespace {

// A row of a {text} back in the screen's own codes, one a cell, so that columns can be counted.
std::string screenCodes(std::string_view utf8) {
  std::map<char32_t, char> codes;
  // Where two codes share a character, the higher code replaces the lower one.
  for (int code = 1; code < 256; ++code)
    codes[unicodeOf(static_cast<uint8_t>(code))] = static_cast<char>(code);
  std::string row;
  for (size_t at = 0; at < utf8.size();) {
    // The loop has no step of its own: nextCodePoint moves at past the character it reads.
    const auto code = codes.find(nextCodePoint(utf8, at));
    row += code == codes.end() ? '?' : code->second;
  }
  return row;
}

}  // namespace

std::vector<std::string> Scenario::textRows(const std::string& file) const {
  std::vector<std::string> rows;
  std::istringstream text(read(file));
  for (std::string row; std::getline(text, row);) rows.push_back(screenCodes(row));
  // Exactly 25 rows come back even when the file is missing, so index 24, the bottom row, can be
  // read without a check.
  rows.resize(25);
  return rows;
}

std::string Scenario::state(const std::string& file) const { return read(file); }

void Scenario::setDefault(int line, const std::string& text) const {
  std::istringstream original(readFile(home / "vesk.dft"));
  std::string result, row;
  // Lines count from 1. getline leaves the "\r" on the rows it reads, so only the replaced row
  // needs one added; a line number past the end changes nothing.
  for (int n = 1; std::getline(original, row); ++n) result += (n == line ? text + "\r" : row) + "\n";
  std::ofstream(home / "vesk.dft", std::ios::binary) << result;
}

double stateNumber(const std::string& json, const std::string& name) {
  // stod stops at the first character that cannot belong to a number, so the comma or brace after
  // the value does no harm. A quoted value makes it throw.
  return std::stod(json.substr(valueStart(json, name)));
}

std::string stateText(const std::string& json, const std::string& name) {
  const size_t start = valueStart(json, name);
  if (json[start] != '"') throw std::runtime_error(name + " is not a text");
  std::string text;
  for (size_t i = start + 1; i < json.size() && json[i] != '"'; ++i) {
    if (json[i] == '\\' && json[i + 1] == 'u') {
      text += static_cast<char>(std::stoi(json.substr(i + 2, 4), nullptr, 16));
      // With i on the backslash, this lands on the last of the four hex digits and the loop's own
      // step moves past it.
      i += 5;
    } else if (json[i] == '\\') {
      text += json[++i];
    } else {
      text += json[i];
    }
  }
  return text;
}

std::string machineTraps(const std::string& json) {
  const size_t start = valueStart(json, "traps");
  // Ends at the first closing bracket, so the list must not hold another list.
  return json.substr(start, json.find(']', start) - start + 1);
}

int dumpPixel(const std::string& dump, int mode, int x, int y) {
  const int bits = mode == 1 ? 2 : 1;
  const int bit = x * bits;
  // Even rows fill the first 8192 bytes and odd rows start at 8192, 80 bytes a row. In mode 1,
  // pixel (5, 3) begins at bit 10 of its row: byte 8192 + 80 + 1 = 8273, shifted right by 4 and
  // masked with 3.
  const auto byte = static_cast<uint8_t>(dump.at((y % 2) * 8192 + (y / 2) * 80 + bit / 8));
  return (byte >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
}

// Pixels come row by row, so the one at (column, row) has index (row - y) * width + column - x.
std::vector<int> dumpArea(const std::string& dump, int mode, int x, int y, int width, int height) {
  std::vector<int> pixels;
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) pixels.push_back(dumpPixel(dump, mode, column, row));
  return pixels;
}

std::string fixture(const std::string& name) {
  const std::string bytes = readFile(fs::path(MERIGRAF_FIXTURES) / name);
  // An empty fixture counts as missing, since readFile gives the same result for both.
  if (bytes.empty()) throw std::runtime_error("no fixture " + name);
  return bytes;
}

std::string bottomRow(const Scenario& scenario, const std::string& file) {
  return scenario.textRows(file)[24];
}

int stateInteger(const Scenario& scenario, const std::string& file, const std::string& name) {
  return static_cast<int>(stateNumber(scenario.state(file), name));
}
