// The keyboard: keys in order, and the fourteen key traps in their three states.
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/key_script.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "test_support.h"

namespace {

// One trappable key: its trap number, its name in a key script, and the scan code it gives as an
// ordinary key.
struct TrappedKey {
  int trap;
  const char* name;
  uint8_t scanCode;
};

// Traps 11 to 14 go up, left, right, down. Their scan codes have gaps, so they cannot be worked
// out from the trap number as those of F1 to F10 can (0x3A + trap).
constexpr TrappedKey trappedKeys[] = {
    {1, "{F1}", 0x3B},  {2, "{F2}", 0x3C},  {3, "{F3}", 0x3D},    {4, "{F4}", 0x3E},
    {5, "{F5}", 0x3F},  {6, "{F6}", 0x40},  {7, "{F7}", 0x41},    {8, "{F8}", 0x42},
    {9, "{F9}", 0x43},  {10, "{F10}", 0x44}, {11, "{Up}", 0x48},  {12, "{Left}", 0x4B},
    {13, "{Right}", 0x4D}, {14, "{Down}", 0x50},
};

// Every handler notes its trap number in the list returned.
std::shared_ptr<std::vector<int>> recordTraps(Machine& m) {
  // The list is shared because every handler holds a copy of the pointer and may outlive this
  // function. Setting a handler does not turn its trap on; tests do that with trapKey.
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
  // Polling a used-up script just finds no key, whereas waiting on it ends the program with status
  // 0.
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
  // The three ways of taking input must behave alike. Even pollKey, which does not wait, has to go
  // on to the x after the handler instead of returning empty. The Enter is there for readText,
  // which needs it to finish the line.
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
  // The wait passes over all four stopped presses, neither returning them as keys nor running a
  // handler.
  EXPECT_EQ(waitKey(m), "x");
  EXPECT_TRUE(calls->empty());
  // Turning the trap on runs the pending handler at once, without another request for a key.
  trapKey(m, 2, TrapState::On);
  EXPECT_EQ(*calls, std::vector<int>{2});  // two presses, one pending
  trapAllKeys(m, TrapState::On);
  EXPECT_EQ(*calls, (std::vector<int>{2, 11, 14}));
  // Running a handler clears its pending press, so turning the traps on again adds nothing to the
  // three calls.
  trapAllKeys(m, TrapState::On);
  EXPECT_EQ(calls->size(), 3u);
}

TEST(KeyboardTraps, AHandlerLeavesTheTextCursorWhereItWas) {
  Machine m;
  setScreenMode(m, 2);
  // Moves the cursor and prints in the middle of the line input. If the position were not
  // restored, "cd" would land after HANDLER on row 20.
  setTrapHandler(m, 1, [&m] {
    locateText(m, 20, 30);
    printText(m, "HANDLER");
  });
  trapKey(m, 1, TrapState::On);
  feed(m, "ab{F1}cd{Enter}");
  EXPECT_EQ(readText(m, "Q"), "abcd");
  EXPECT_EQ(rowText(m, 1), "Q? abcd");
  EXPECT_EQ(rowText(m, 20), std::string(29, ' ') + "HANDLER");
  // Enter ended the input on row 1, so the cursor belongs at the start of row 2.
  EXPECT_EQ(m.display.textRow, 2);
  EXPECT_EQ(m.display.textColumn, 1);
}

// Only a handler that the looping poll runs itself may end it; one run by a wait inside another
// handler, or by a trap turned on, must go back its own way.
TEST(KeyboardTraps, AHandlerMayEndOnlyThePollThatRanIt) {
  struct Case {
    const char* keys;
    std::function<void(Machine&)> f1;  // what F1's handler does before Up's handler runs
    bool upEnds;
  };
  const Case cases[] = {
      {"{Up} x", [](Machine&) {}, true},
      {"{F1} {Up} y x", [](Machine& m) { EXPECT_EQ(waitKey(m), "y"); }, false},
      {"{F1} x",
       [](Machine& m) {
         trapKey(m, trap::up, TrapState::Stop);
         feed(m, "{Up}");
         EXPECT_EQ(pollKey(m), "");
         trapKey(m, trap::up, TrapState::On);
         feed(m, "x");
       },
       false},
  };
  for (const Case& c : cases) {
    Machine m;
    setScreenMode(m, 2);
    bool upCouldEnd = false;
    setTrapHandler(m, 1, [&] { c.f1(m); });
    setTrapHandler(m, trap::up, [&] {
      upCouldEnd = canEndPoll(m);
      locateText(m, 25, 10);
      if (upCouldEnd) endPoll(m);
    });
    trapAllKeys(m, TrapState::On);
    feed(m, c.keys);
    bool ended = true;
    const std::string key = pollKeyOrEnd(m, ended);
    EXPECT_EQ(upCouldEnd, c.upEnds) << c.keys;
    EXPECT_EQ(ended, c.upEnds) << c.keys;
    EXPECT_EQ(key, c.upEnds ? "" : "x") << c.keys;
    // An ended poll leaves the text cursor where the handler put it, as an unwinding handler does.
    EXPECT_EQ(m.display.textColumn, c.upEnds ? 10 : 1) << c.keys;
    EXPECT_FALSE(canEndPoll(m)) << c.keys;
    EXPECT_EQ(pollKey(m), c.upEnds ? "x" : "") << c.keys;
  }
}

TEST(KeyboardTraps, AThrowLeavesNoPollToEnd) {
  Machine m;
  setTrapHandler(m, trap::up, [&m] {
    EXPECT_TRUE(canEndPoll(m));
    throw 7;
  });
  trapAllKeys(m, TrapState::On);
  feed(m, "{Up}");
  bool ended = false;
  EXPECT_THROW(pollKeyOrEnd(m, ended), int);
  setTrapHandler(m, trap::up, [&m] { EXPECT_FALSE(canEndPoll(m)); });
  feed(m, "{Up} x");
  EXPECT_EQ(waitKey(m), "x");
  EXPECT_EQ(m.keyboard.handlerLevel, 0);
}

// The print-screen key prints the screen wherever the program takes keys, and is never a key.
// The text screen is blank but for the "? " of the line input: 25 line ends and a form feed.
TEST(KeyboardKeys, PrintScreenPrintsTheScreenAndGivesNoKey) {
  struct Case {
    std::function<std::string(Machine&)> take;
    uint64_t pageBytes;
  };
  // Line ends are two bytes, so a blank page is 25 * 2 + 1 = 51. readText has put "? " on the
  // screen; its trailing space is dropped and the question mark makes 52.
  const Case cases[] = {{pollKey, 51}, {waitKey, 51}, {[](Machine& m) { return readText(m, ""); }, 52}};
  const std::filesystem::path pages = std::filesystem::temp_directory_path() / "merigraf-prtsc.prn";
  for (const Case& c : cases) {
    // Pages are appended to this file, so one left from the previous case would be counted again
    // in the size below.
    std::filesystem::remove(pages);
    Machine m;
    setScreenMode(m, 0);
    m.printer.appendFile = pages;
    feed(m, "{PrtSc} x {Enter}");
    EXPECT_EQ(c.take(m), "x");
    EXPECT_EQ(m.printer.bytesSent, c.pageBytes);
    EXPECT_EQ(fileBytes(pages).size(), c.pageBytes);
  }
  std::filesystem::remove(pages);
}

// Whatever goes wrong inside the print-screen key, here the printer's front end that renders its
// page, the key gives up quietly: the program never sees an error from it.
TEST(KeyboardKeys, PrintScreenNeverRaisesAnErrorIntoTheProgram) {
  const std::function<void()> failures[] = {[] { raiseError(ErrorNumber::overflow); },
                                            [] { throw std::runtime_error("no sheet"); }};
  const std::filesystem::path spool = std::filesystem::temp_directory_path() / "merigraf-prtsc-spool";
  for (const auto& failure : failures) {
    std::filesystem::remove_all(spool);
    Machine m;
    setScreenMode(m, 1);
    m.printer.spoolFolder = spool;
    m.frontEnd.printerJobClosed = [&failure](Machine&, const std::filesystem::path&) { failure(); };
    feed(m, "{PrtSc} {PrtSc} x");
    std::string key;
    EXPECT_EQ(errorOf([&] { key = waitKey(m); }), noError);
    EXPECT_EQ(key, "x");
    EXPECT_TRUE(std::filesystem::exists(spool / "job-0002.prn"));
  }
  std::filesystem::remove_all(spool);
}

TEST(KeyboardTraps, NumbersOutsideOneTo14AreRefused) {
  Machine m;
  // 0 and 15 are the nearest numbers outside the range. Both calls must refuse them with error 5.
  for (int n : {0, 15, -1}) {
    EXPECT_EQ(errorOf([&] { trapKey(m, n, TrapState::On); }), 5) << n;
    EXPECT_EQ(errorOf([&] { setTrapHandler(m, n, [] {}); }), 5) << n;
  }
}

}  // namespace
