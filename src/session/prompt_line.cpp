// The prompt area and the option line. The option line shows the menu title, the selected
// option's text and its variant marker, and blinks the option's letter in the title; cursor left
// and right move the selection (through the S, C and A variants of an option first), Enter takes
// it, and any other key is returned as typed.
#include "session/prompt_line.h"

#include <string>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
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
    ++s.optionVariant;
    locateText(p.machine, 25, static_cast<int16_t>(s.promptColumn + 22));
    if (s.optionVariant == 4) {
      s.optionVariant = 0;
      printText(p.machine, " ");
      return false;
    }
    const char marker = markers[s.optionVariant - 1];
    if (entry.find(marker, 15) != std::string::npos) {
      printText(p.machine, std::string(1, marker));
      return true;
    }
  }
}

void advance(Program& p, int step) {
  SessionState& s = p.state;
  const int f = s.activeFunction, column = s.promptColumn;
  const std::string entry = s.menuText[f][s.optionIndex];
  if (entry.size() >= 16 && nextVariant(p, entry)) return;
  s.optionIndex = static_cast<int16_t>(s.optionIndex + step);
  writeAt(p, column + 21, std::string(18, ' '));
  writeAt(p, s.letterColumn, s.optionLetter);
  if (s.optionIndex > 10 || s.optionIndex < 1 || s.menuText[f][s.optionIndex].empty()) {
    s.optionIndex = 0;
    return;
  }
  const std::string& chosen = s.menuText[f][s.optionIndex];
  writeAt(p, column + 24, firstFifteen(chosen));
  s.optionLetter = chosen.substr(0, 1);
  const size_t position = s.menuText[f][0].find(s.optionLetter);
  s.letterColumn = static_cast<int16_t>(column - 1 + (position == std::string::npos ? 0 : position + 1));
}

void showNoSelection(Program& p) {
  SessionState& s = p.state;
  s.optionLetter.clear();
  s.letterColumn = static_cast<int16_t>(s.promptColumn + 20);
  s.optionIndex = 1;
  writeAt(p, s.promptColumn + 24, firstFifteen(s.menuText[s.activeFunction][1]));
}

// The selected letter blinks: shown while the program looks for a key, blank in between.
std::string waitForOptionKey(Program& p) {
  SessionState& s = p.state;
  for (;;) {
    for (const bool lit : {true, false}) {
      writeAt(p, s.letterColumn, lit ? s.optionLetter : std::string(" "));
      if (std::string key = pollKey(p.machine); !key.empty()) {
        writeAt(p, s.letterColumn, s.optionLetter);
        return key;
      }
      idleWait(p.machine);
    }
  }
}

// Enter on an option: its letter, or the Shift, Ctrl or Alt form of it.
std::string chosenForm(const SessionState& s) {
  const char letter = s.optionLetter.empty() ? '\r' : s.optionLetter[0];
  const std::string& entry = s.menuText[s.activeFunction][s.optionIndex];
  switch (s.optionVariant) {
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

void clearPromptArea(Program& p) {
  writeAt(p, p.state.promptColumn, std::string(promptWidth, ' '));
  locateText(p.machine, 25, p.state.promptColumn);
}

void clearBottomRow(Program& p) {
  writeAt(p, 1, std::string(promptWidth * p.state.screenMode, ' '));
}

void saveBottomRow(Program& p) {
  captureBlock(p.machine, 0, 192, static_cast<int16_t>(320 * p.state.screenMode - 1), 199,
               p.state.rowBlock);
  clearBottomRow(p);
}

void functionKeyEntry(Program& p) {
  trapAllKeys(p.machine, TrapState::Stop);
  trapKey(p.machine, 12, TrapState::Off);
  trapKey(p.machine, 13, TrapState::Off);
  trapKey(p.machine, 8, TrapState::On);
}

std::string optionLine(Program& p) {
  SessionState& s = p.state;
  const int f = s.activeFunction;
  for (;;) {
    clearPromptArea(p);
    s.optionIndex = 0;
    s.optionVariant = 0;
    printText(p.machine, s.menuText[f][0]);
    for (;;) {
      if (s.optionIndex < 2) showNoSelection(p);
      const std::string key = waitForOptionKey(p);
      const int code = key.size() == 2 ? keyCode(key) : 0;
      if (code == scan::left) {
        advance(p, -1);
        continue;
      }
      if (key[0] == 27) resumeAt(ResumePoint::showCursorMode);
      if (code == scan::right) {
        advance(p, 1);
        continue;
      }
      if (key == "n") {
        s.activeFunction = 0;
        restorePage(p);
        resumeAt(ResumePoint::redrawCursor);
      }
      if (key == "h") break;  // the help viewer is not part of this program yet: the line starts again
      clearPromptArea(p);
      if (key != "\r") s.keyText = key;
      else if (s.optionIndex < 2) s.keyText = std::string("\r");
      else s.keyText = chosenForm(s);
      return s.keyText;
    }
  }
}
