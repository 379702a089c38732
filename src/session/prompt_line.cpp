// The prompt area and the option line. The option line shows the menu title, the selected
// option's text and its variant marker, and blinks the option's letter in the title; cursor left
// and right move the selection (through the S, C and A variants of an option first), Enter takes
// it, and any other key is returned as typed.
#include "session/prompt_line.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "session/help.h"
#include "session/pages.h"
#include "session/session_state.h"

namespace {

constexpr int promptWidth = 39;

std::string firstFifteen(const std::string& entry) { return entry.substr(0, 15); }

void writeAt(Program& p, int column, std::string_view text) {
  locateText(p.machine, 25, static_cast<int16_t>(column));
  printText(p.machine, text);
}

// Steps through the variants S, C and A that the entry offers from its 16th character on;
// true while a variant is selected, false once they are used up.
bool nextVariant(Program& p, const std::string& entry) {
  static constexpr char markers[] = {'S', 'C', 'A'};
  SessionState& s = p.state;
  for (;;) {
    ++s.optionLine.optionVariant;
    locateText(p.machine, 25, static_cast<int16_t>(s.promptColumn + 22));
    if (s.optionLine.optionVariant == 4) {
      s.optionLine.optionVariant = 0;
      printText(p.machine, " ");
      return false;
    }
    const char marker = markers[s.optionLine.optionVariant - 1];
    if (entry.find(marker, 15) != std::string::npos) {
      printText(p.machine, std::string(1, marker));
      return true;
    }
  }
}

void advance(Program& p, int step) {
  SessionState& s = p.state;
  const auto& menu = menuOf(s, s.activeFunction);
  const int column = s.promptColumn;
  const std::string entry = menu[s.optionLine.optionIndex];
  if (entry.size() >= 16 && nextVariant(p, entry)) return;
  s.optionLine.optionIndex = static_cast<int16_t>(s.optionLine.optionIndex + step);
  writeAt(p, column + 21, std::string(18, ' '));
  writeAt(p, s.optionLine.letterColumn, s.optionLine.optionLetter);
  if (s.optionLine.optionIndex > 10 || s.optionLine.optionIndex < 1 ||
      menu[s.optionLine.optionIndex].empty()) {
    s.optionLine.optionIndex = 0;
    return;
  }
  const std::string& chosen = menu[s.optionLine.optionIndex];
  writeAt(p, column + 24, firstFifteen(chosen));
  s.optionLine.optionLetter = chosen.substr(0, 1);
  const size_t position = menu[0].find(s.optionLine.optionLetter);
  s.optionLine.letterColumn = static_cast<int16_t>(column - 1 + (position == std::string::npos ? 0 : position + 1));
}

void showNoSelection(Program& p) {
  SessionState& s = p.state;
  s.optionLine.optionLetter.clear();
  s.optionLine.letterColumn = static_cast<int16_t>(s.promptColumn + 20);
  s.optionLine.optionIndex = 1;
  writeAt(p, s.promptColumn + 24, firstFifteen(menuOf(s, s.activeFunction)[1]));
}

// The selected letter blinks: shown while the program looks for a key, blank in between.
std::string waitForOptionKey(Program& p) {
  SessionState& s = p.state;
  for (;;) {
    for (const bool lit : {true, false}) {
      writeAt(p, s.optionLine.letterColumn, lit ? s.optionLine.optionLetter : std::string(" "));
      if (std::string key = pollKey(p.machine); !key.empty()) {
        writeAt(p, s.optionLine.letterColumn, s.optionLine.optionLetter);
        return key;
      }
      idleWait(p.machine);
    }
  }
}

// Enter on an option: its letter, or the Shift, Ctrl or Alt form of it.
std::string chosenForm(const SessionState& s) {
  const char letter = s.optionLine.optionLetter.empty() ? '\r' : s.optionLine.optionLetter[0];
  const std::string& entry = menuOf(s, s.activeFunction)[s.optionLine.optionIndex];
  switch (s.optionLine.optionVariant) {
    case 1: return std::string(1, static_cast<char>(letter - 32));
    case 2: return std::string(1, static_cast<char>(letter - 96));
    case 3: {
      const auto code = static_cast<int>(textToNumber(entry.substr(entry.size() - 2)));
      return std::string(" ") + static_cast<char>(code);
    }
    default: return std::string(1, letter);
  }
}

}  // namespace

// The blanks reach the row's second-last column, where typing on row 25 stops, so that no typed
// character outlives the clearing: in the 640-pixel mode one column past the prompt area.
int blanksFrom(const Program& p, int column) {
  return std::max(promptWidth, textColumns(p.machine.display) - column);
}

void clearPromptArea(Program& p) {
  writeAt(p, p.state.promptColumn, std::string(blanksFrom(p, p.state.promptColumn), ' '));
  locateText(p.machine, 25, p.state.promptColumn);
}

void clearBottomRow(Program& p) { writeAt(p, 1, std::string(blanksFrom(p, 1), ' ')); }

void saveBottomRow(Program& p) {
  captureBlock(p.machine, 0, 192, static_cast<int16_t>(320 * p.state.screenMode - 1), 199,
               p.state.rowBlock);
  clearBottomRow(p);
}

void functionKeyEntry(Program& p) {
  trapAllKeys(p.machine, TrapState::Stop);
  trapKey(p.machine, trap::left, TrapState::Off);
  trapKey(p.machine, trap::right, TrapState::Off);
  trapKey(p.machine, trap::f8, TrapState::On);
}

std::string optionLine(Program& p) {
  SessionState& s = p.state;
  assert(s.activeFunction != ActiveFunction::none);
  for (;;) {
    clearPromptArea(p);
    s.optionLine.optionIndex = 0;
    s.optionLine.optionVariant = 0;
    printText(p.machine, menuOf(s, s.activeFunction)[0]);
    for (;;) {
      if (s.optionLine.optionIndex < 2) showNoSelection(p);
      const std::string key = waitForOptionKey(p);
      const int code = key.size() == 2 ? keyCode(key) : 0;
      if (code == scan::left) {
        advance(p, -1);
        continue;
      }
      if (key[0] == '\x1b') resumeAt(ResumePoint::showCursorMode);
      if (code == scan::right) {
        advance(p, 1);
        continue;
      }
      if (key == "n") {
        s.activeFunction = ActiveFunction::none;
        restorePage(p);
        resumeAt(ResumePoint::redrawCursor);
      }
      if (key == "h") {
        showHelp(p, menuOf(s, s.activeFunction)[1].substr(0, 3));
        break;
      }
      clearPromptArea(p);
      if (key != "\r") s.keyText = key;
      else if (s.optionLine.optionIndex < 2) s.keyText = std::string("\r");
      else s.keyText = chosenForm(s);
      return s.keyText;
    }
  }
}
