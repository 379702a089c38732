// The files menu. F10 never continues a function that waits and is never continued: whatever
// waited is dropped, its own stage fields kept as they were. The answers are compared exactly, so
// the Alt form of an option (a blank and the code) matches nothing and brings the menu back.
#include "files/files_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "files/screen_files.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/programs.h"
#include "printing/screen_print.h"
#include "session/function_table.h"
#include "session/prompt_line.h"
#include "session/session_state.h"
#include "session/startup.h"
#include "session/workspace.h"

namespace {

std::string askKey(Program& p, std::string_view question) {
  clearPromptArea(p);
  printText(p.machine, question);
  return waitKey(p.machine);
}

// Enter stands for the drawings drive; any other key for its own first character, so a key that
// is no drive letter makes a pattern the listing refuses.
[[noreturn]] void directoryListing(Program& p) {
  const std::string key = askKey(p, "Directory for drive");
  const std::string drive = key == "\r" ? p.state.drawingsDrive.substr(0, 1) : key.substr(0, 1);
  listUntilKey(p, drive + ":*.*");
  resumeAt(ResumePoint::redrawCursor);
}

// The name is deleted exactly as typed: no drive and no extension are added.
[[noreturn]] void killFile(Program& p) {
  if (askKey(p, "Kill file (y/n)") != "y") resumeAt(ResumePoint::showCursorMode);
  clearPromptArea(p);
  deleteFile(p.machine, readText(p.machine, "Full name of file", true));
  resumeAt(ResumePoint::showCursorMode);
}

// Only "n" keeps the drawing at once; the scale set-up keeps the cleared screen only for "y", and
// brings the stored page back for any other answer.
[[noreturn]] void freshScreen(Program& p) {
  SessionState& s = p.state;
  s.freshScreenAnswer = askKey(p, "Fresh screen(y/n)?");
  if (s.freshScreenAnswer == "n") resumeAt(ResumePoint::showCursorMode);
  clearScreen(p.machine);
  s.scale = 1;
  scaleDialogue(p, false);
}

struct ExitTarget {
  std::string_view answer;
  std::string_view text;
  std::string_view program;  // none: back to the operating system
};

constexpr std::array exitTargets{
    ExitTarget{"\x05", "VESK", "vesk"},
    ExitTarget{"e", "TABULIN", "tabulin"},
    ExitTarget{"E", "DOS", ""},
};

// The sibling program replaces this one, which clears every variable; a sibling that cannot be
// started is reported by the error trap with the drawing still there.
[[noreturn]] void leaveProgram(Program& p, const ExitTarget& target) {
  if (askKey(p, "exit(y/n)? to " + std::string(target.text)) != "y")
    resumeAt(ResumePoint::showCursorMode);
  if (target.program.empty()) quitProgram(p.machine);
  runProgram(p.machine, target.program);
}

// Acts on the option line's answer; returns when the option line is to be shown again.
void actOn(Program& p, const std::string& answer) {
  if (answer == "d") directoryListing(p);
  if (answer == "w" || answer == "W") {
    loadWorkspace(p, answer == "W");
    resumeAt(ResumePoint::redrawCursor);
  }
  if (answer == "o") loadScreenFile(p, false);
  if (answer == "p") screenPrint(p);
  if (answer == "k") killFile(p);
  if (answer == "t" && !loadScreenFile(p, true)) freshScreen(p);
  if (answer == "f") freshScreen(p);
  for (const ExitTarget& target : exitTargets)
    if (answer == target.answer) leaveProgram(p, target);
  if (answer == "s") storeScreenFile(p);
}

[[noreturn]] void filesKey(Program& p) {
  SessionState& s = p.state;
  for (;;) {
    s.activeFunction = ActiveFunction::files;
    const std::string answer = optionLine(p);
    s.activeFunction = ActiveFunction::none;
    actOn(p, answer);
  }
}

}  // namespace

const FunctionRow filesRow{.key = 10, .label = "files", .menuRow = ActiveFunction::files, .body = filesKey};
