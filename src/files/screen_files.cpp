// Screen files. The title row is kept in rowBlock: "OK?" offers the row of the screen file loaded
// or stored last, and a new title is centred on the bottom row and captured there. Scale 1 is the
// program's own default, so a screen stored with it gets no settings file and loading it leaves
// the settings as they are.
#include "files/screen_files.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "errors/error_trap.h"
#include "files/figure_files.h"
#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "session/cursor_image.h"
#include "session/pages.h"
#include "session/prompt_line.h"
#include "session/session_state.h"
#include "session/workspace.h"

namespace {

std::string askScreenName(Program& p) {
  clearPromptArea(p);
  return readText(p.machine, "FILE NAME ", true);
}

void captureTitleRow(Program& p) {
  captureBlock(p.machine, 0, 192, static_cast<int16_t>(320 * p.state.screenMode - 1), 199,
               p.state.rowBlock);
}

// The title is typed on row 25, which it cannot pass, so it always has a column to be centred
// from.
void placeNewTitle(Program& p) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  putBlock(m, 0, 192, s.rowBlock, PutMode::Xor);
  clearBottomRow(p);
  locateText(m, 25, 1);
  s.titleText = readWholeLine(m, "Title? ", false, true);
  clearBottomRow(p);
  const float column = (40.0f * s.screenMode - static_cast<float>(s.titleText.size())) / 2;
  locateText(m, 25, cint(column));
  printText(m, s.titleText);
  captureTitleRow(p);
  s.titleText.clear();
}

// "OK?" shows the kept title row; "y" stores it as it is, any other key asks for a new title.
void chooseTitleRow(Program& p) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  putBlock(m, 0, 192, s.rowBlock, PutMode::Pset);
  locateText(m, 25, 1);
  printText(m, "OK?");
  if (waitKey(m) == "y") putBlock(m, 0, 192, s.rowBlock, PutMode::Pset);
  else placeNewTitle(p);
}

// A screen file named with the extension ".dat" would be its own settings file: storing it with a
// settings file would overwrite the image just written, and opening it would read the image as
// settings.
bool isOwnSettingsFile(std::string_view name) {
  const std::string settings = settingsNameOf(name);
  return std::equal(settings.begin(), settings.end(), name.begin(), name.end(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::string settingsNameOf(std::string_view screenName) {
  const size_t dot = screenName.rfind('.');
  const size_t colon = screenName.rfind(':');
  if (dot == std::string_view::npos || (colon != std::string_view::npos && dot < colon))
    return std::string(screenName) + ".dat";
  return std::string(screenName.substr(0, dot)) + ".dat";
}

void listUntilKey(Program& p, std::string_view pattern) {
  Machine& m = p.machine;
  clearScreen(m);
  listFiles(m, pattern);
  newLine(m);
  printText(m, p.state.continuePrompt);
  newLine(m);
  waitKey(m);
  restorePage(p);
}

void storeScreenFile(Program& p) {
  SessionState& s = p.state;
  hideCursor(p);
  for (;;) {
    const std::string answer = askScreenName(p);
    if (answer.empty()) return;
    if (!isDriveLetter(answer)) {
      const std::string name = completeFileName(s, answer, ".scn");
      refuseProgramFile(p, name);
      if (s.scale != 1) {
        if (isOwnSettingsFile(name)) raiseError(ErrorNumber::badFileName);
        refuseProgramFile(p, settingsNameOf(name));
      }
      chooseTitleRow(p);
      saveImage(p.machine, name, p.machine.display.memory);
      if (s.scale != 1) writeSettingsFile(p, settingsNameOf(name));
      clearBottomRow(p);
      resumeAt(ResumePoint::redrawCursor);
    }
    listUntilKey(p, answer + ":*.scn");
  }
}

// The listing stays on the screen while the next name is typed.
bool loadScreenFile(Program& p, bool asTemplate) {
  SessionState& s = p.state;
  if (asTemplate) {
    if (!s.templateOpen) s.savedSavesPerUpdate = s.savesPerUpdate;
    s.templateOpen = true;
    s.savesPerUpdate = 50;
  }
  for (;;) {
    const std::string answer = askScreenName(p);
    restorePage(p);
    if (answer.empty()) return false;
    if (isDriveLetter(answer)) {
      clearScreen(p.machine);
      listFiles(p.machine, answer + ":*.scn");
      continue;
    }
    const std::string name = completeFileName(s, answer, ".scn");
    loadScreenImage(p, name);
    if (!isOwnSettingsFile(name))
      trapStep(p, Step::settingsFileRead, [&] { readSettingsFile(p, settingsNameOf(name)); });
    captureTitleRow(p);
    resumeAt(ResumePoint::confirmResult);
  }
}
