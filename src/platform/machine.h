// One emulated PC: its adapter, keyboard, disks and printer, and the front end that stands in
// for monitor, keyboard and speaker. Nothing is global: tests build as many machines as they like.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/printer.h"

// What the machine asks of its front end. takeKey hands over the next key without waiting;
// idleWait sleeps until input arrives or a short time passes (the blink of a selected letter),
// and may end the run by throwing ProgramEnd (a key script that is used up). printerJobClosed
// hears of every job file that the printer finished in its folder.
struct FrontEnd {
  std::function<std::optional<std::string>(Machine&)> takeKey;
  std::function<void(Machine&)> idleWait;
  std::function<void(Machine&)> beep;
  std::function<void(Machine&, const std::filesystem::path&)> printerJobClosed;
};

struct Machine {
  Display display;
  Keyboard keyboard;
  Console console;
  Disk disk;
  Printer printer;
  FrontEnd frontEnd;
  int beeps = 0;

  Machine() = default;
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();  // an output file still open is discarded, a printer job closed
};
