// The keyboard: keys in order, the fourteen key traps in their three states, line input with its
// editing keys, item splitting and "?Redo from start", and the soft-key line on row 25.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/key_script.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "test_support.h"

namespace {

void feed(Machine& m, std::string_view keys) {
  auto script = std::make_shared<KeyScript>();
  script->items = parseKeyScript(keys);
  attachKeyScript(m, script);
}

std::string rowText(const Machine& m, int row) {
  std::istringstream lines(screenText(m));
  std::string line;
  for (int i = 0; i < row; ++i) std::getline(lines, line);
  return line;
}

struct TrappedKey {
  int trap;
  const char* name;
  uint8_t scanCode;
};

constexpr TrappedKey trappedKeys[] = {
    {1, "{F1}", 0x3B},  {2, "{F2}", 0x3C},  {3, "{F3}", 0x3D},    {4, "{F4}", 0x3E},
    {5, "{F5}", 0x3F},  {6, "{F6}", 0x40},  {7, "{F7}", 0x41},    {8, "{F8}", 0x42},
    {9, "{F9}", 0x43},  {10, "{F10}", 0x44}, {11, "{Up}", 0x48},  {12, "{Left}", 0x4B},
    {13, "{Right}", 0x4D}, {14, "{Down}", 0x50},
};

// Every handler notes its trap number in the list returned.
std::shared_ptr<std::vector<int>> recordTraps(Machine& m) {
  auto calls = std::make_shared<std::vector<int>>();
  for (int n = 1; n <= trapCount; ++n) setTrapHandler(m, n, [calls, n] { calls->push_back(n); });
  return calls;
}

TEST(KeyboardKeys, ArriveInOrderUntilTheScriptIsUsedUp) {
  Machine m;
  feed(m, "a{F1}{Enter}");
  EXPECT_EQ(pollKey(m), "a");
  EXPECT_EQ(waitKey(m), extendedKey(0x3B));
  EXPECT_EQ(pollKey(m), "\r");
  EXPECT_EQ(pollKey(m), "");
  try {
    waitKey(m);
    ADD_FAILURE() << "waiting on a used-up script goes on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
}

TEST(KeyboardTraps, AnOffTrapGivesTheOrdinaryExtendedKey) {
  for (const TrappedKey& key : trappedKeys) {
    Machine m;
    const auto calls = recordTraps(m);
    feed(m, key.name);
    EXPECT_EQ(waitKey(m), std::string(1, '\0') + char(key.scanCode)) << key.name;
    EXPECT_TRUE(calls->empty()) << key.name;
  }
}

TEST(KeyboardTraps, AnOnTrapRunsItsHandlerAndTheCallGoesOnLooking) {
  using Take = std::function<std::string(Machine&)>;
  const Take takes[] = {pollKey, waitKey, [](Machine& m) { return readText(m, ""); }};
  for (const TrappedKey& key : trappedKeys)
    for (const Take& take : takes) {
      Machine m;
      const auto calls = recordTraps(m);
      feed(m, std::string(key.name) + " x {Enter}");
      trapKey(m, key.trap, TrapState::On);
      EXPECT_EQ(take(m), "x") << key.name;
      EXPECT_EQ(*calls, std::vector<int>{key.trap}) << key.name;
    }
}

TEST(KeyboardTraps, StoppedPressesWaitUntilTheTrapIsTurnedOn) {
  Machine m;
  const auto calls = recordTraps(m);
  feed(m, "{F2} {F2} {Up} {Down} x");
  trapAllKeys(m, TrapState::Stop);
  EXPECT_EQ(waitKey(m), "x");
  EXPECT_TRUE(calls->empty());
  trapKey(m, 2, TrapState::On);
  EXPECT_EQ(*calls, std::vector<int>{2});  // two presses, one pending
  trapAllKeys(m, TrapState::On);
  EXPECT_EQ(*calls, (std::vector<int>{2, 11, 14}));
  trapAllKeys(m, TrapState::On);
  EXPECT_EQ(calls->size(), 3u);
}

TEST(KeyboardTraps, AHandlerLeavesTheTextCursorWhereItWas) {
  Machine m;
  setScreenMode(m, 2);
  setTrapHandler(m, 1, [&m] {
    locateText(m, 20, 30);
    printText(m, "HANDLER");
  });
  trapKey(m, 1, TrapState::On);
  feed(m, "ab{F1}cd{Enter}");
  EXPECT_EQ(readText(m, "Q"), "abcd");
  EXPECT_EQ(rowText(m, 1), "Q? abcd");
  EXPECT_EQ(rowText(m, 20), std::string(29, ' ') + "HANDLER");
  EXPECT_EQ(m.display.textRow, 2);
  EXPECT_EQ(m.display.textColumn, 1);
}

TEST(KeyboardTraps, NumbersOutsideOneTo14AreRefused) {
  Machine m;
  for (int n : {0, 15, -1}) {
    EXPECT_EQ(errorOf([&] { trapKey(m, n, TrapState::On); }), 5) << n;
    EXPECT_EQ(errorOf([&] { setTrapHandler(m, n, [] {}); }), 5) << n;
  }
}

// --- line input ---

TEST(KeyboardLine, PromptIsFollowedByAQuestionMarkUnlessTurnedOff) {
  struct Case {
    bool questionMark;
    const char* row;
  };
  const Case cases[] = {{true, "Name? ab"}, {false, "Nameab"}};
  for (const Case& c : cases) {
    Machine m;
    setScreenMode(m, 2);
    feed(m, "ab{Enter}");
    const auto answers = readLine(m, {"Name", {ItemKind::Text}, c.questionMark});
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
  locateText(m, 1, 78);
  feed(m, "abc{Backspace}{Backspace}x{Enter}");
  EXPECT_EQ(readText(m, ""), "ax");
  EXPECT_EQ(rowText(m, 1), std::string(77, ' ') + "? a");
  EXPECT_EQ(rowText(m, 2), "x");
}

TEST(KeyboardLine, CommasSplitTheLineIntoItsItems) {
  Machine m;
  setScreenMode(m, 2);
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
  EXPECT_EQ(m.display.textColumn, 6);
}

TEST(KeyboardLine, AWholeLineKeepsCommasAndQuotes) {
  Machine m;
  setScreenMode(m, 2);
  feed(m, "a,{Space}\"b\",c{Enter}");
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
  setSoftKey(m, 3, "RUN");
  const std::string line = rowText(m, 25);
  EXPECT_EQ(line.find("1LOAD"), 0u) << line;
  const std::string labels[] = {"2SAVE", "3RUN", "4", "5", "6", "7", "8", "9", "10END"};
  size_t at = 0;
  for (const std::string& label : labels) {
    const size_t found = line.find(label, at + 1);
    ASSERT_NE(found, std::string::npos) << label << " in " << line;
    at = found;
  }
  EXPECT_EQ(errorOf([&] { setSoftKey(m, 0, "X"); }), 5);
  EXPECT_EQ(errorOf([&] { setSoftKey(m, 11, "X"); }), 5);
}

TEST(KeyboardSoftKeys, TurningThemOffClearsRow25) {
  for (int16_t mode : {0, 1, 2}) {
    Machine m;
    setScreenMode(m, mode);
    setSoftKey(m, 1, "LOAD");
    showSoftKeys(m, true);
    ASSERT_NE(rowText(m, 25), "") << "mode " << mode;
    showSoftKeys(m, false);
    EXPECT_EQ(rowText(m, 25), "") << "mode " << mode;
  }
}

}  // namespace
