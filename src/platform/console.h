// The console: what the program writes at the text cursor and what it reads as typed lines, over
// the display's text cells and the keyboard's keys. Print forms and print zones, the key line on
// row 25 with the labels of the function keys, and line input with editing, items and
// "?Redo from start".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Machine;

struct Console {
  std::array<std::string, 10> softKeyLabels;
  bool softKeysShown = false;
  bool lineInput = false;  // a line is being typed: the front end shows the text cursor
};

// Clears the screen as the display does, and keeps the key line on row 25 while it is shown.
void clearScreen(Machine& m);

void printText(Machine& m, std::string_view text);
// As much of the text as the row holds before its last column, so that the rows above never
// scroll: for messages on the bottom row.
void printInRow(Machine& m, std::string_view text);
void printNumber(Machine& m, int16_t value);
void printNumber(Machine& m, float value);
void printFormatted(Machine& m, std::string_view format, float value);
void newLine(Machine& m);
void nextPrintZone(Machine& m);

void setSoftKey(Machine& m, int n, std::string_view label);
void showSoftKeys(Machine& m, bool on);

enum class ItemKind { Number, Integer, Text };

struct LineRequest {
  std::string_view prompt;
  std::vector<ItemKind> items;
  bool questionMark = true;
  bool stayOnLine = false;
  bool wholeLine = false;  // the typed line is one text, commas and quotes included
  // The question and its answer keep to the row where they start: the echo stops at the row's
  // second-last column, and a wrong answer is asked again in the same place, so the rows above
  // never scroll. A line read on row 25 always keeps to its row.
  bool keepRow = false;
};

struct LineAnswer {
  double number = 0;
  std::string text;
};

std::vector<LineAnswer> readLine(Machine& m, const LineRequest& request);
double readNumber(Machine& m, std::string_view prompt, bool stayOnLine = false);
std::string readText(Machine& m, std::string_view prompt, bool stayOnLine = false);
// One number asked on the row where the text cursor stands, keeping to that row.
double readNumberInRow(Machine& m, std::string_view prompt, ItemKind kind = ItemKind::Number);
std::string readWholeLine(Machine& m, std::string_view prompt, bool questionMark,
                          bool stayOnLine);
