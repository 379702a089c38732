// The error trap. A disk or printer failure, a bad name or an impossible request must never cost
// the user the drawing: the trap shows the message with the settings summary, waits for a key,
// restores the page and resumes the command loop. Only a failure during start-up, before the loop
// ever ran, and a failure of the trap itself end the program; the latter writes the accepted
// drawing to the workspace first.
#include "errors/error_trap.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/tone.h"
#include "session/pages.h"
#include "session/settings_summary.h"
#include "session/workspace.h"

namespace {

struct ErrorMessage {
  ErrorNumber number;
  std::string_view text;
};

constexpr std::array errorMessages{
    ErrorMessage{ErrorNumber::fileNotFound, "File not found"},
    ErrorMessage{ErrorNumber::badFileNumber, "Use single letter without (:)"},
    ErrorMessage{ErrorNumber::diskFull, "Disk full or Too many files"},
    ErrorMessage{ErrorNumber::tooManyFiles, "Disk full or Too many files"},
    ErrorMessage{ErrorNumber::badFileName, "Bad file name"},
    ErrorMessage{ErrorNumber::divisionByZero, "Dimension error. Try again."},
    ErrorMessage{ErrorNumber::deviceTimeout, "Printer not responding"},
    ErrorMessage{ErrorNumber::diskWriteProtect, "Disk Write Protect"},
    ErrorMessage{ErrorNumber::diskNotReady, "Disk not Ready"},
};

std::string_view messageOf(ErrorNumber number) {
  for (const ErrorMessage& message : errorMessages)
    if (message.number == number) return message.text;
  return {};
}

// The free bytes of the program's 64 KB data segment once the image blocks are allocated.
int16_t freeMemory() {
  constexpr int blockBytes =
      2 * (cursorBlockWords + figureBlockWords + 8 * pageBlockWords + rowBlockWords + titleBlockWords);
  return static_cast<int16_t>(65536 - blockBytes - 2048);
}

[[noreturn]] void showMessage(Program& p, std::string_view message) {
  Machine& m = p.machine;
  closeAll(m);
  locateText(m, 2, 1);
  printNumber(m, freeMemory());
  newLine(m);
  showSettings(p);
  locateText(m, 25, 1);
  printText(m, message);
  nextPrintZone(m);
  printText(m, p.state.stoppedSuffix);
  // Any key ends the message, a function key too: it must not start a function from here.
  trapAllKeys(m, TrapState::Off);
  waitKey(m);
  restorePage(p);
  resumeAt(ResumePoint::redrawCursor);
}

// What is wrong with a defaults file that start-up cannot use, told beside the platform's message.
constexpr std::array defaultsFaults{
    ErrorMessage{ErrorNumber::inputPastEnd,
                 "the file ends before its eleven settings and 88 menu lines"},
    ErrorMessage{ErrorNumber::overflow, "the number is too large"},
    ErrorMessage{ErrorNumber::divisionByZero, "the screen ratio is 0"},
};

// Without its defaults the program would run with no function key or cursor key working: it ends
// and names the file, the line and what is wrong there.
[[noreturn]] void endStartUp(Program& p, ErrorNumber number) {
  const Machine& m = p.machine;
  std::string message = "merigraf: vesk.dft";
  if (number == ErrorNumber::fileNotFound) {
    message += " is missing from the home folder " + m.disk.home.string();
  } else if (m.disk.channel.kind == ChannelKind::Input) {
    message += ", line " + std::to_string(itemLine(p.machine));
    for (const ErrorMessage& fault : defaultsFaults)
      if (fault.number == number) message += ": " + std::string(fault.text);
  }
  throw ProgramEnd{1, message + " (" + std::string(platformMessage(number)) + ")"};
}

// The erase-only capture halves its rectangle from the right until it fits. Rounding halves up,
// a rectangle two columns wide keeps its width, so one whose right edge lies off the screen
// (a corner marked in the other mode) might never fit: the halving stops where the rectangle
// can shrink no further, and false leaves the error to be answered like any other.
bool narrowEraseCapture(Program& p) {
  SessionState& s = p.state;
  const int16_t middle = cint((s.anchorX + s.farCornerX) / 2);
  if (middle >= s.farCornerX) return false;
  s.farCornerX = middle;
  return true;
}

TrapAnswer judge(Program& p, ErrorNumber number, Step step) {
  SessionState& s = p.state;
  if (step == Step::defaultsFileRead) endStartUp(p, number);
  // An empty or unreadable printer defaults file means no default printer, as a missing one.
  if (step == Step::printerDefaultsRead) {
    closeAll(p.machine);
    return TrapAnswer::continueAfter;
  }
  if (number == ErrorNumber::fileNotFound) {
    if (step == Step::settingsFileRead) {
      closeAll(p.machine);
      return TrapAnswer::continueAfter;
    }
    if (step == Step::figureSaveListing || step == Step::figureLoadListing ||
        step == Step::printerTableListing)
      return TrapAnswer::continueAfter;
  }
  if (number == ErrorNumber::illegalFunctionCall && step == Step::zoomBlock) return TrapAnswer::continueAfter;
  beep(p.machine);
  s.activeFunction = ActiveFunction::none;
  locateText(p.machine, 25, 1);
  if (const std::string_view message = messageOf(number); !message.empty()) showMessage(p, message);
  if (number == ErrorNumber::illegalFunctionCall && step == Step::eraseCapture &&
      narrowEraseCapture(p))
    return TrapAnswer::retry;
  if (number == ErrorNumber::illegalFunctionCall) resumeAt(ResumePoint::showCursorMode);
  if (!p.loopStarted) throw ProgramEnd{1, std::string(platformMessage(number))};
  showMessage(p, platformMessage(number));
}

// A failure of the trap's own work ends the program. The drawing accepted so far goes to the
// workspace files first, as when the window is closed, so that nothing confirmed is lost.
[[noreturn]] void endProgram(Program& p, ErrorNumber number) {
  std::string message(platformMessage(number));
  discardOpenFile(p.machine);
  try {
    writeAcceptedDrawing(p);
  } catch (const PlatformError& error) {
    message += "\nmerigraf: the drawing could not be written to the workspace: " +
               std::string(platformMessage(error.number));
  }
  throw ProgramEnd{1, message};
}

struct TrapAtWork {
  Program& p;
  explicit TrapAtWork(Program& program) : p(program) { p.trapAtWork = true; }
  ~TrapAtWork() { p.trapAtWork = false; }
};

}  // namespace

TrapAnswer handleError(Program& p, ErrorNumber number, Step step) {
  if (p.trapAtWork) endProgram(p, number);
  TrapAtWork atWork(p);
  try {
    return judge(p, number, step);
  } catch (const PlatformError& error) {
    endProgram(p, error.number);
  }
}
