// The emulated keyboard: key strings, the fourteen key traps with their handlers, the soft-key
// line, and line input with editing. Keys come from the front end; a key is judged (trapped,
// held pending, or returned) when the program takes it, so trap handlers run only at the calls
// below, which are the program's step boundaries.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Machine;

// Traps 1..10 are F1..F10, 11..14 the cursor keys up, left, right and down.
constexpr int trapCount = 14;
namespace trap {
constexpr int f1 = 1, f8 = 8, f10 = 10, up = 11, left = 12, right = 13, down = 14;
}  // namespace trap
enum class TrapState { Off, On, Stop };
using TrapHandler = std::function<void()>;

struct Trap {
  TrapState state = TrapState::Off;
  bool pending = false;
  TrapHandler handler;
};

struct Keyboard {
  std::array<Trap, trapCount> traps;
  int handlerLevel = 0;   // handlers running now, one inside another
  int endableLevel = 0;   // the level of the handlers that may end the poll running them, or 0
  bool pollEnded = false;
};

// Scan codes of the extended keys the program uses.
namespace scan {
constexpr uint8_t f1 = 0x3B, f10 = 0x44, home = 0x47, up = 0x48, pageUp = 0x49, left = 0x4B,
                  right = 0x4D, end = 0x4F, down = 0x50, pageDown = 0x51;
// The print-screen key never reaches the program: the keyboard prints the screen when it is taken.
constexpr uint8_t printScreen = 0x37;
constexpr uint8_t shiftTab = 0x0F, altP = 0x19, ctrlEnd = 0x75, ctrlPageDown = 0x76,
                  ctrlHome = 0x77, ctrlPageUp = 0x84;
}  // namespace scan

std::string extendedKey(uint8_t scanCode);  // a zero byte and the scan code

// The scan code of letter key A..Z (either case), which an Alt form of the letter carries; 0 for
// any other character.
constexpr uint8_t letterScanCode(char letter) {
  // The letter keys by their place on the PC keyboard: the rows Q..P, A..L and Z..M.
  constexpr uint8_t codes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  const int index = (letter >= 'a' && letter <= 'z' ? letter - 32 : letter) - 'A';
  return index >= 0 && index < 26 ? codes[index] : 0;
}

// The character that Ctrl and letter type: 1 for A to 26 for Z.
constexpr char controlCharacter(char letter) { return static_cast<char>(letter & 0x1F); }

void trapKey(Machine& m, int n, TrapState state);
void trapAllKeys(Machine& m, TrapState state);
void setTrapHandler(Machine& m, int n, TrapHandler handler);
// The command loop polls with every trap on; every other wait holds or turns off some of them.
bool allTrapsOn(const Machine& m);

std::string pollKey(Machine& m);  // "" when no key is waiting
// The look for a key of a loop that starts over once a handler has done its work: a handler that
// it runs itself may end it with endPoll() instead of unwinding to the loop, and the poll returns
// at once, with `ended` set and no key, leaving the text cursor where the handler put it.
std::string pollKeyOrEnd(Machine& m, bool& ended);
// True in a handler run by pollKeyOrEnd itself: not by a wait inside another handler, nor by a
// trap turned on.
bool canEndPoll(const Machine& m);
void endPoll(Machine& m);
std::string waitKey(Machine& m);
void idleWait(Machine& m);  // sleeps until input arrives or a blink passes; never spins
