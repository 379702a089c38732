// Start-up. The defaults file vesk.dft holds eleven settings and message texts, then the 88 menu
// lines of rows 1 to 8 (entries 0 to 10 each), then optionally replacement lines for rows 3 to 6;
// mergf.dft holds the default printer number.
#include "session/startup.h"

#include <array>
#include <string>
#include <string_view>

#include "errors/error_trap.h"
#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "session/command_loop.h"
#include "session/cursor.h"
#include "session/function_table.h"
#include "session/pages.h"
#include "session/prompt_line.h"
#include "session/session_state.h"
#include "session/settings_summary.h"

namespace {

void initialiseBlocks(SessionState& s) {
  s.cursorBlock.fill(0);
  s.figureBlock.fill(0);
  for (PageBlock& strip : s.pageBlocks) strip = PageBlock{5, 1};
  s.rowBlock = RowBlock{640, 8};
  s.titleBlock = TitleBlock{5, 1};
}

void readPrinterDefaults(Program& p) {
  trapStep(p, Step::printerDefaultsRead, [&p] {
    openFile(p.machine, "mergf.dft", FileMode::Input);
    p.state.printerNumber = cint(readNumberItem(p.machine));
    closeAll(p.machine);
  });
}

// The two numbers are converted as soon as they are read, so that one that cannot be used is
// reported with its own line.
void readSettingTexts(Program& p) {
  Machine& m = p.machine;
  SessionState& s = p.state;
  s.modeLetter = readItem(m);
  s.workspaceDrive = readItem(m);
  s.savesPerUpdate = cint(textToNumber(readItem(m)));
  s.drawingsDrive = readItem(m);
  s.mods.modsOption = readItem(m);
  s.screenRatio = static_cast<float>(textToNumber(readItem(m)));
  if (!unitsStayReal(1, s.screenRatio)) raiseError(ErrorNumber::overflow);
  s.stepY = divideReal(1, s.screenRatio);
  s.markedSuffix = readItem(m);
  s.busySuffix = readItem(m);
  s.boxPrompt = readItem(m);
  s.continuePrompt = readItem(m);
  s.stoppedSuffix = readItem(m);
}

void readReplacementLines(Program& p) {
  for (int row = 3; row <= 6; ++row)
    for (int entry = 0; entry < menuEntries; ++entry) {
      if (endOfFile(p.machine)) return;
      p.state.menuText[row][entry] = readLineItem(p.machine);
    }
}

// Without the defaults the function keys would have no handlers and the cursor no keys: the trap
// ends the program, naming what is wrong.
void readDefaults(Program& p) {
  trapStep(p, Step::defaultsFileRead, [&p] {
    openFile(p.machine, "vesk.dft", FileMode::Input);
    readSettingTexts(p);
    for (int row = 1; row <= 8; ++row)
      for (int entry = 0; entry < menuEntries; ++entry)
        p.state.menuText[row][entry] = readLineItem(p.machine);
    readReplacementLines(p);
    closeAll(p.machine);
  });
}

TrapHandler keyHandlerOf(Program& p, const FunctionRow* function) {
  if (!function) return nullptr;
  if (function->keyHandler) return [&p, handler = function->keyHandler] { handler(p); };
  return [&p, function] { functionKeyPressed(p, *function); };
}

// A key without a function (F2) has no label, and pressing it does nothing.
void registerFunctionKeys(Program& p) {
  static constexpr std::array<void (*)(Program&), 4> cursorKeys{cursorUp, cursorLeft, cursorRight,
                                                                cursorDown};
  Machine& m = p.machine;
  for (int n = trap::f1; n <= trap::f10; ++n) {
    const FunctionRow* function = functionOfKey(n);
    setSoftKey(m, n, function ? function->label : "");
    setTrapHandler(m, n, keyHandlerOf(p, function));
  }
  for (int n = trap::up; n <= trap::down; ++n)
    setTrapHandler(m, n, [&p, handler = cursorKeys[n - trap::up]] { handler(p); });
}

// A 2 x 2 square in 640-pixel mode, one pixel of colour 3 over two rows in 320-pixel mode.
void makeCursorImage(Program& p) {
  drawBox(p.machine, 0, 100, 1, 101);
  captureBlock(p.machine, 0, 100, 1, 101, p.state.cursorBlock);
  putBlock(p.machine, 0, 100, p.state.cursorBlock, PutMode::Xor);
}

void useHighResolution(SessionState& s) {
  s.cursorX = s.newCursorX = 300;
  s.screenRatio = 2;
  s.markX = 300;
  s.promptColumn = 40;
  s.screenMode = 2;
}

void askScale(Program& p) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  // Each question stands on row 25 from column 1, where the user reads it, and is answered there.
  locateText(m, 25, 1);
  float size = static_cast<float>(readNumber(m, "horiz. screen size", true));
  // A size so near 0 that the scale leaves the reals would be kept as no scale at all, and the
  // settings files written with it could not be read back: it is refused as 0 is, and so is one
  // whose scale puts positions of the drawing past the reals.
  while (!unitsStayReal(static_cast<float>(320 * s.screenMode) / size, s.screenRatio)) {
    locateText(m, 24, 1);
    printText(m, "MUST NOT BE ZERO");
    clearBottomRow(p);
    locateText(m, 25, 1);
    size = static_cast<float>(readNumber(m, "horiz. screen size", true));
  }
  // The name is written between double quotes into every settings file, where a quote of its own
  // would end it early and push the grid step out of place: such a name is asked for again.
  do {
    clearBottomRow(p);
    locateText(m, 25, 1);
    s.unitsName = readText(m, "Scale used (units-eg. ft, in, m)", true);
  } while (s.unitsName.find('"') != std::string::npos);
  s.scale = divideReal(static_cast<float>(320 * s.screenMode), size);
}

}  // namespace

void startUp(Program& p) {
  Machine& m = p.machine;
  setScreenMode(m, 2);
  clearScreen(m);
  showSoftKeys(m, false);
  printText(m, "MERIGRAF   Version " + std::string(programVersion) + "   drawing and drafting");
  newLine(m);
  SessionState& s = p.state;
  s = SessionState{};
  initialiseBlocks(s);
  readPrinterDefaults(p);
  readDefaults(p);
  registerFunctionKeys(p);
  trapAllKeys(m, TrapState::On);
  functionKeyEntry(p);
  makeCursorImage(p);
  if (s.modeLetter == "h") useHighResolution(s);
  s.savedSavesPerUpdate = s.savesPerUpdate;
  showSettings(p);
  scaleDialogue(p, true);
}

void scaleDialogue(Program& p, bool atStartUp) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  s.unitsName.clear();
  printText(m, "SET SCALE(y or n)");
  newLine(m);
  s.keyText = waitKey(m);
  if (atStartUp && s.modeLetter == "m") setScreenMode(m, 1);
  saveBottomRow(p);
  if (s.keyText == "n" && s.freshScreenAnswer == "y") {
    clearScreen(m);
    savePage(p);
    resumeAt(ResumePoint::acceptResult);
  }
  if (s.keyText != "y") {
    restorePage(p);
    resumeAt(ResumePoint::redrawCursor);
  }
  if (s.freshScreenAnswer == "y") {
    clearScreen(m);
    savePage(p);
  }
  askScale(p);
  clearScreen(m);
  resumeAt(ResumePoint::redrawCursor);
}
