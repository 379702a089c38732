// The emulated keyboard. A key taken from the front end is judged at once: a trapped key whose
// trap is On runs its handler right there, one whose trap is Stop is kept pending (one press per
// trap), and every other key goes to the caller.
#include "platform/keyboard.h"

#include <cassert>
#include <exception>
#include <optional>
#include <utility>

#include "platform/machine.h"
#include "platform/platform_error.h"
#include "platform/printer.h"

namespace {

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
  if (n < 1 || n > trapCount) raiseError(ErrorNumber::illegalFunctionCall);
  return m.keyboard.traps[n - 1];
}

// The print-screen key can be pressed at any moment, in the middle of a step or while the error
// trap waits for a key: whatever goes wrong in its print, it gives up quietly, as a PC's does,
// and the program never learns of it.
void pressPrintScreen(Machine& m) {
  try {
    printScreen(m);
  } catch (const PlatformError&) {
  } catch (const std::exception&) {
  }
}

// The level is kept right however the handler ends, a Resume thrown included.
struct HandlerLevel {
  Keyboard& keyboard;
  explicit HandlerLevel(Keyboard& k) : keyboard(k) { ++keyboard.handlerLevel; }
  ~HandlerLevel() { --keyboard.handlerLevel; }
};

// A handler that returns leaves the interrupted step as it was, text cursor included; one that
// ends the poll has finished that step, as one that unwinds to its loop has.
void runHandler(Machine& m, int n) {
  Trap& trap = trapAt(m, n);
  trap.pending = false;
  if (!trap.handler) return;
  const int16_t row = m.display.textRow, column = m.display.textColumn;
  const bool cursorShown = m.display.textCursorShown;
  {
    HandlerLevel level(m.keyboard);
    trap.handler();
  }
  if (m.keyboard.pollEnded) return;
  m.display.textRow = row;
  m.display.textColumn = column;
  m.display.textCursorShown = cursorShown;
}

std::optional<std::string> takeJudgedKey(Machine& m) {
  while (m.frontEnd.takeKey) {
    std::optional<std::string> key = m.frontEnd.takeKey(m);
    if (!key) return std::nullopt;
    if (*key == extendedKey(scan::printScreen)) {
      pressPrintScreen(m);
      continue;
    }
    const int n = trapOfKey(*key);
    if (n == 0) return key;
    Trap& trap = trapAt(m, n);
    if (trap.state == TrapState::Off) return key;
    if (trap.state == TrapState::Stop) {
      trap.pending = true;
      continue;
    }
    runHandler(m, n);
    if (m.keyboard.pollEnded) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string extendedKey(uint8_t scanCode) { return std::string(1, '\0') + char(scanCode); }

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

bool allTrapsOn(const Machine& m) {
  for (const Trap& trap : m.keyboard.traps)
    if (trap.state != TrapState::On) return false;
  return true;
}

std::string pollKey(Machine& m) { return takeJudgedKey(m).value_or(""); }

// However the poll is left, a Resume thrown included, the level outside it holds again.
std::string pollKeyOrEnd(Machine& m, bool& ended) {
  struct EndableLevel {
    Keyboard& keyboard;
    int outer;
    ~EndableLevel() {
      keyboard.endableLevel = outer;
      keyboard.pollEnded = false;
    }
  } endable{m.keyboard, std::exchange(m.keyboard.endableLevel, m.keyboard.handlerLevel + 1)};
  std::string key = pollKey(m);
  ended = m.keyboard.pollEnded;
  return key;
}

bool canEndPoll(const Machine& m) {
  return m.keyboard.handlerLevel > 0 && m.keyboard.handlerLevel == m.keyboard.endableLevel;
}

void endPoll(Machine& m) {
  assert(canEndPoll(m));
  m.keyboard.pollEnded = true;
}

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

