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
enum class TrapState { Off, On, Stop };
using TrapHandler = std::function<void()>;

struct Trap {
  TrapState state = TrapState::Off;
  bool pending = false;
  TrapHandler handler;
};

struct Keyboard {
  std::array<Trap, trapCount> traps;
};

// Scan codes of the extended keys the program uses.
namespace scan {
constexpr uint8_t f1 = 0x3B, f10 = 0x44, home = 0x47, up = 0x48, pageUp = 0x49, left = 0x4B,
                  right = 0x4D, end = 0x4F, down = 0x50, pageDown = 0x51;
}  // namespace scan

std::string extendedKey(uint8_t scanCode);  // a zero byte and the scan code
uint8_t letterScanCode(char letter);        // the scan code of letter key A..Z (either case)

void trapKey(Machine& m, int n, TrapState state);
void trapAllKeys(Machine& m, TrapState state);
void setTrapHandler(Machine& m, int n, TrapHandler handler);

std::string pollKey(Machine& m);  // "" when no key is waiting
std::string waitKey(Machine& m);
void idleWait(Machine& m);  // sleeps until input arrives or a blink passes; never spins
