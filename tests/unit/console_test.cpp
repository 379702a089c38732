// The console: line input with its editing keys, item splitting and "?Redo from start", and the
// key line on row 25.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/machine.h"
#include "test_support.h"

namespace {

// --- line input ---

TEST(KeyboardLine, PromptIsFollowedByAQuestionMarkUnlessTurnedOff) {
  struct Case {
    bool questionMark;
    const char* row;
  };
  // The question mark brings a space with it: "Name" gives "Name? ab" with it, and the answer
  // follows the prompt directly without it.
  const Case cases[] = {{true, "Name? ab"}, {false, "Nameab"}};
  for (const Case& c : cases) {
    Machine m;
    setScreenMode(m, 2);
    // The whole line, Enter included, is fed before the read begins, since the test cannot type
    // while readLine runs.
    feed(m, "ab{Enter}");
    const auto answers = readLine(m, {"Name", {ItemKind::Text}, c.questionMark});
    // This must be an ASSERT, because the next line indexes the answers.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text, "ab");
    EXPECT_EQ(rowText(m, 1), c.row);
    EXPECT_EQ(m.display.textRow, 2);
    EXPECT_EQ(m.display.textColumn, 1);
  }
}

TEST(KeyboardLine, EditingKeysChangeTheLineAndItsEcho) {
  struct Case {
    const char* keys;
    const char* answer;
    const char* row;
  };
  // Backspace and Esc stop at the start of the answer, so the prompt survives them. In the last
  // case the third Backspace finds nothing left to remove, and the row reads "?" because rowText
  // leaves out trailing blanks.
  const Case cases[] = {
      {"abc{Backspace}d{Enter}", "abd", "? abd"},
      {"abc{Esc}xy{Enter}", "xy", "? xy"},
      {"{Backspace}a{Esc}{Esc}b{Enter}", "b", "? b"},
      {"a{Left}{Tab}{Home}{Ctrl-A}b{Enter}", "ab", "? ab"},  // keys that print nothing are ignored
      {"ab{Backspace}{Backspace}{Backspace}{Enter}", "", "?"},
  };
  for (const Case& c : cases) {
    Machine m;
    setScreenMode(m, 2);
    feed(m, c.keys);
    EXPECT_EQ(readText(m, ""), c.answer) << c.keys;
    EXPECT_EQ(rowText(m, 1), c.row) << c.keys;
  }
}

TEST(KeyboardLine, BackspaceReturnsAcrossAWrappedEcho) {
  Machine m;
  setScreenMode(m, 2);
  // From column 78 of 80 the echo "? a" fills row 1, and "bc" lands on row 2. The two Backspaces
  // take those off again, so x stands in column 1 of row 2.
  locateText(m, 1, 78);
  feed(m, "abc{Backspace}{Backspace}x{Enter}");
  EXPECT_EQ(readText(m, ""), "ax");
  EXPECT_EQ(rowText(m, 1), std::string(77, ' ') + "? a");
  EXPECT_EQ(rowText(m, 2), "x");
}

TEST(KeyboardLine, CommasSplitTheLineIntoItsItems) {
  Machine m;
  setScreenMode(m, 2);
  // The blanks around hello belong to the line but not to the answer: a text item loses its outer
  // spaces.
  feed(m, "1.5,{Space}hello{Space},7{Enter}");
  const auto answers =
      readLine(m, {"", {ItemKind::Number, ItemKind::Text, ItemKind::Integer}});
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].number, 1.5);
  EXPECT_EQ(answers[1].text, "hello");
  EXPECT_EQ(answers[2].number, 7);
}

TEST(KeyboardLine, AWrongAnswerIsAskedAgain) {
  Machine m;
  setScreenMode(m, 2);
  // The first three lines fail in different ways: too few items, an item that is no number, too
  // many items. A plain blank in the key script types nothing, as the echo "P? 1,x" shows; a typed
  // space is written {Space}.
  feed(m, "1{Enter} 1,x{Enter} 1,2,3{Enter} 3,4{Enter}");
  const auto answers = readLine(m, {"P", {ItemKind::Number, ItemKind::Number}});
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].number, 3);
  EXPECT_EQ(answers[1].number, 4);
  const char* rows[] = {"P? 1",     "?Redo from start", "P? 1,x", "?Redo from start",
                        "P? 1,2,3", "?Redo from start", "P? 3,4", ""};
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(rowText(m, row), rows[row - 1]) << "row " << row;
  EXPECT_EQ(m.display.textRow, 8);
}

TEST(KeyboardLine, AnEmptyNumberIsZero) {
  // A line of blanks counts as empty too, and neither line brings up the redo message.
  for (const char* keys : {"{Enter}", "{Space}{Space}{Enter}"}) {
    Machine m;
    setScreenMode(m, 2);
    feed(m, keys);
    EXPECT_EQ(readNumber(m, "N"), 0) << keys;
    EXPECT_EQ(m.display.textRow, 2) << keys;
  }
}

TEST(KeyboardLine, StayOnLineLeavesTheCursorAfterTheAnswer) {
  Machine m;
  setScreenMode(m, 2);
  feed(m, "42{Enter}");
  EXPECT_EQ(readNumber(m, "N", true), 42);
  EXPECT_EQ(m.display.textRow, 1);
  // "N? 42" takes five columns, so the cursor waits in column 6.
  EXPECT_EQ(m.display.textColumn, 6);
}

// Row 25 of the 40-column mode: a wrong answer gives way to the redo message, and the echo stops
// at column 39, so nothing scrolls.
TEST(KeyboardLine, ANumberInRowKeepsToItsRow) {
  Machine m;
  setScreenMode(m, 1);
  locateText(m, 25, 1);
  feed(m, "x{Enter}" + std::string(30, '1') + "{Enter}");
  // "?Redo from start? " takes 18 columns, which leaves 21 up to column 39. Of the 30 digits
  // typed, the last nine are missing from the value as well as from the echo.
  EXPECT_EQ(readNumberInRow(m, "Enter scale factor"), 111111111111111111111.0);
  EXPECT_EQ(rowText(m, 25), "?Redo from start? " + std::string(21, '1'));
  EXPECT_EQ(m.display.textRow, 25);
  EXPECT_EQ(m.display.scrolls, 0u);
}

// Every line read on row 25 keeps to it, whatever is read there: the echo stops at the row's
// second-last column, a prompt too long for the row is cut, a wrong answer is asked again in the
// same place, and the answer leaves the text cursor on the row. Row 24 and above never move.
TEST(KeyboardLine, EveryLineReadOnRow25KeepsToItsRow) {
  struct Case {
    const char* what;
    int16_t column;
    std::string keys;
    // Each read gives its answer as text, so that numbers and strings share one table.
    std::function<std::string(Machine&)> read;
    std::string answer;
    std::string row;  // from the starting column
  };
  const std::string typed40 = std::string(40, 'a') + "{Enter}";
  // The room for an answer is what is left up to column 39. "FILE NAME? " takes 11 columns and
  // leaves 28; a start in column 31 leaves 9; from column 20 the redo message ends in column 37
  // and leaves 2. From column 30 the cut prompt uses all ten columns, so the answer is empty.
  const Case cases[] = {
      {"a text", 1, typed40, [](Machine& m) { return readText(m, "FILE NAME"); }, std::string(28, 'a'),
       "FILE NAME? " + std::string(28, 'a')},
      {"a whole line", 31, typed40, [](Machine& m) { return readWholeLine(m, "", false, true); },
       std::string(9, 'a'), std::string(9, 'a')},
      {"a number asked again", 20, "x{Enter}" + std::string(30, '1') + "{Enter}",
       [](Machine& m) { return std::to_string(static_cast<long long>(readNumber(m, "New value"))); },
       std::string(2, '1'), "?Redo from start? 11"},
      {"a prompt longer than the row", 30, typed40,
       [](Machine& m) { return readText(m, "Enter decimal equivalent", true); }, "", "Enter deci"},
  };
  for (const Case& c : cases) {
    Machine m;
    setScreenMode(m, 1);
    locateText(m, 24, 1);
    // This text is a marker: a scroll would carry it off row 24.
    printText(m, "above");
    locateText(m, 25, c.column);
    feed(m, c.keys);
    EXPECT_EQ(c.read(m), c.answer) << c.what;
    EXPECT_EQ(rowText(m, 25), std::string(c.column - 1, ' ') + c.row) << c.what;
    EXPECT_EQ(rowText(m, 24), "above") << c.what;
    EXPECT_EQ(m.display.textRow, 25) << c.what;
    EXPECT_EQ(m.display.scrolls, 0u) << c.what;
  }
}

TEST(KeyboardLine, AWholeLineKeepsCommasAndQuotes) {
  Machine m;
  setScreenMode(m, 2);
  feed(m, "a,{Space}\"b\",c{Enter}");
  // The line comes back as typed, with the space after the comma kept and the quotes not taken as
  // delimiters.
  EXPECT_EQ(readWholeLine(m, "", false, false), "a, \"b\",c");
  EXPECT_EQ(rowText(m, 1), "a, \"b\",c");
  EXPECT_EQ(m.display.textRow, 2);
}

// --- soft keys ---

TEST(KeyboardSoftKeys, LabelsFollowTheirNumbersOnRow25) {
  Machine m;
  setScreenMode(m, 2);
  setSoftKey(m, 1, "LOAD");
  setSoftKey(m, 2, "SAVE");
  setSoftKey(m, 10, "END");
  showSoftKeys(m, true);
  // Key 3 is set while the labels are already showing, so the row has to follow the change.
  setSoftKey(m, 3, "RUN");
  const std::string line = rowText(m, 25);
  EXPECT_EQ(line.find("1LOAD"), 0u) << line;
  const std::string labels[] = {"2SAVE", "3RUN", "4", "5", "6", "7", "8", "9", "10END"};
  size_t at = 0;
  for (const std::string& label : labels) {
    // Searching from just past the previous label makes the order count: a label standing left of
    // its predecessor is not found. For keys 4 to 9, which the test leaves unset, just the number
    // is looked for.
    const size_t found = line.find(label, at + 1);
    ASSERT_NE(found, std::string::npos) << label << " in " << line;
    at = found;
  }
  // Keys run from 1 to 10; the numbers just outside, 0 and 11, raise error 5.
  EXPECT_EQ(errorOf([&] { setSoftKey(m, 0, "X"); }), 5);
  EXPECT_EQ(errorOf([&] { setSoftKey(m, 11, "X"); }), 5);
}

TEST(KeyboardSoftKeys, TurningThemOffClearsRow25) {
  for (int16_t mode : {0, 1, 2}) {
    Machine m;
    setScreenMode(m, mode);
    setSoftKey(m, 1, "LOAD");
    showSoftKeys(m, true);
    // Without labels on the row first, the check for an empty row below would prove nothing.
    ASSERT_NE(rowText(m, 25), "") << "mode " << mode;
    showSoftKeys(m, false);
    EXPECT_EQ(rowText(m, 25), "") << "mode " << mode;
  }
}

}  // namespace
