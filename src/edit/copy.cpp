// The copy function. The held block lives in figureBlock from word 0. Fitting may lower its size
// words while it is drawn near the right or bottom edge, but its rows keep the layout of the block
// as captured: a lowered block is the top-left part of the captured one, and fitting always starts
// again from the captured size.
#include "edit/copy.h"

#include <string>

#include "errors/error_trap.h"
#include "files/figure_files.h"
#include "platform/basic_numbers.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/tone.h"
#include "session/cursor.h"
#include "session/cursor_image.h"
#include "session/function_table.h"
#include "session/pages.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

[[noreturn]] void copyFunction(Program& p);
[[noreturn]] void attachBlock(Program& p);
void fitBlock(Program& p, float x, float y);

constexpr int16_t altE = letterScanCode('E'), altS = letterScanCode('S'),
                  altR = letterScanCode('R'), altM = letterScanCode('M');
constexpr char ctrlC = controlCharacter('C'), ctrlR = controlCharacter('R'),
               ctrlS = controlCharacter('S'), ctrlM = controlCharacter('M');

bool isAlt(const std::string& answer, int16_t code) {
  return answer.size() == 2 && keyCode(answer) == code;
}

bool isOneOf(const std::string& answer, std::string_view letters) {
  return answer.size() == 1 && letters.find(answer[0]) != std::string_view::npos;
}

// The block's rows are as long as when it was captured or loaded, whatever its size words say.
void drawHeld(Program& p, float x, float y, PutMode mode) {
  SessionState& s = p.state;
  const int rowBytes = (s.copy.capturedWidthBits + 7) / 8;
  putBlockPart(p.machine, cint(x), cint(y), s.figureBlock, s.figureBlock[0], s.figureBlock[1],
               rowBytes, mode);
}

[[noreturn]] void markRectangle(Program& p) {
  SessionState& s = p.state;
  s.copy.stateBeforeMarking = s.copy.copyState;
  s.copy.markedOption = s.copyOption;
  s.copy.copyState = CopyState::marked;
  startRubberBox(p);
  resumeAt(ResumePoint::pollKeys);
}

void takeCursorPosition(SessionState& s) {
  s.cursorX = s.newCursorX = cint(s.anchorX);
  s.cursorY = s.newCursorY = s.anchorY;
}

// Only the area is cleared: the held block stays as it was, and so does the copy state, also
// when the capture is given up because the rectangle cannot be made to fit.
[[noreturn]] void eraseOnly(Program& p) {
  SessionState& s = p.state;
  s.copy.copyState = s.copy.stateBeforeMarking;
  trapStep(p, Step::eraseCapture, [&] {
    captureBlock(p.machine, cint(s.anchorX), cint(s.anchorY), cint(s.farCornerX),
                 cint(s.farCornerY), s.titleBlock);
  });
  putBlock(p.machine, cint(s.anchorX), cint(s.anchorY), s.titleBlock, PutMode::Xor);
  takeCursorPosition(s);
  resumeAt(ResumePoint::confirmResult);
}

// Erasing ("e") takes the block out of the drawing by putting it over itself in Xor, which leaves
// colour 0 wherever it had a pixel.
[[noreturn]] void captureHeld(Program& p, const std::string& option) {
  SessionState& s = p.state;
  captureBlock(p.machine, cint(s.anchorX), cint(s.anchorY), cint(s.farCornerX), cint(s.farCornerY),
               s.figureBlock);
  s.activeFunction = ActiveFunction::none;
  s.copy.savedCopyState = s.copy.copyState;
  takeCursorPosition(s);
  keepCapturedSize(s);
  dropOverwrittenPixelList(s);
  if (option == "C") {
    saveFigure(p);
    copyFunction(p);
  }
  if (option == "c") resumeAt(ResumePoint::redrawCursor);
  putBlock(p.machine, cint(s.anchorX), cint(s.anchorY), s.figureBlock, PutMode::Xor);
  resumeAt(ResumePoint::confirmResult);
}

[[noreturn]] void capture(Program& p) {
  SessionState& s = p.state;
  s.copy.copyState = CopyState::held;
  restorePage(p);
  orderCorners(p);
  if (isAlt(s.copy.markedOption, altE)) eraseOnly(p);
  captureHeld(p, s.copy.markedOption);
}

[[noreturn]] void copyAgain(Program& p) {
  SessionState& s = p.state;
  s.copy.copyState = CopyState::held;
  s.anchorX = s.cursorX;
  s.anchorY = s.cursorY;
  hideCursor(p);
  s.farCornerX = cint(s.screenMode * s.copy.capturedWidthBits * 0.5f + s.anchorX);
  s.farCornerY = s.copy.capturedHeight + s.anchorY;
  s.copyOption = std::string("c");
  captureHeld(p, s.copyOption);
}

PutMode placeMode(const std::string& answer) {
  if (answer == "M") return PutMode::Or;
  if (answer == std::string(1, ctrlM)) return PutMode::And;
  if (isAlt(answer, altM)) return PutMode::Pset;
  return PutMode::Xor;
}

// The first copy of a stamp or repeat is always drawn in Xor mode, the later ones in the mode
// of the answer.
void putAtCursor(Program& p) {
  SessionState& s = p.state;
  s.anchorX = s.cursorX;
  s.anchorY = s.cursorY;
  s.copy.cursorHidden = s.copy.copyState == CopyState::held ? 0 : 1;
  hideCursor(p);
  s.copy.figureWidthBits = s.copy.capturedWidthBits;
  s.copy.figureHeight = s.copy.capturedHeight;
  fitBlock(p, s.newCursorX, s.newCursorY);
  drawHeld(p, s.anchorX, s.anchorY, placeMode(s.copyOption));
  s.activeFunction = ActiveFunction::none;
}

[[noreturn]] void startStamp(Program& p, bool repeat) {
  SessionState& s = p.state;
  s.cursorAction = CursorAction::stamping;
  s.copy.copyState = CopyState::stamping;
  if (repeat) {
    s.stepX = s.screenMode * s.copy.capturedWidthBits * 0.5f;
    s.stepY = s.copy.capturedHeight;
  }
  putAtCursor(p);
  resumeAt(ResumePoint::showCursorMode);
}

[[noreturn]] void placeBlock(Program& p) {
  SessionState& s = p.state;
  s.copy.copyState = CopyState::held;
  putAtCursor(p);
  restoreCapturedSize(s);
  resumeAt(ResumePoint::confirmResult);
}

// The answers that need no block; false when the answer is not one of them.
bool answerWithoutBlock(Program& p, const std::string& answer) {
  if (answer == "e" || isAlt(answer, altE) || answer == "c" || answer == "C") markRectangle(p);
  if (answer == "o") {
    if (loadFigure(p)) attachBlock(p);
    return true;
  }
  return false;
}

void answerWithBlock(Program& p, const std::string& answer) {
  if (answer == "a") attachBlock(p);
  if (isOneOf(answer, std::string("sS") + ctrlS) || isAlt(answer, altS)) startStamp(p, false);
  if (isOneOf(answer, std::string("rR") + ctrlR) || isAlt(answer, altR)) startStamp(p, true);
  if (isOneOf(answer, std::string("mM") + ctrlM) || isAlt(answer, altM)) placeBlock(p);
  if (answer == std::string(1, ctrlC)) copyAgain(p);
}

PutMode stampMode(const std::string& option) {
  if (option == "R" || option == "S") return PutMode::Or;
  if (option == "r" || option == "s") return PutMode::Xor;
  if (option == std::string(1, ctrlR) || option == std::string(1, ctrlS)) return PutMode::And;
  return PutMode::Pset;
}

bool isStampOption(const std::string& option) {
  return isOneOf(option, std::string("rRsS") + ctrlR + ctrlS) || isAlt(option, altR) ||
         isAlt(option, altS);
}


[[noreturn]] void copyFunction(Program& p) {
  SessionState& s = p.state;
  if (s.copy.copyState == CopyState::marked) capture(p);
  for (;;) {
    s.activeFunction = ActiveFunction::copy;
    s.copyOption = optionLine(p);
    if (answerWithoutBlock(p, s.copyOption)) continue;
    if (s.copy.copyState == CopyState::empty) continue;
    answerWithBlock(p, s.copyOption);
  }
}

[[noreturn]] void attachBlock(Program& p) {
  SessionState& s = p.state;
  s.copy.copyState = CopyState::attached;
  s.cursorAction = CursorAction::attached;
  putAtCursor(p);
  resumeAt(ResumePoint::showCursorMode);
}

void moveAttached(Program& p) {
  SessionState& s = p.state;
  drawHeld(p, s.cursorX, s.cursorY, PutMode::Xor);
  fitBlock(p, s.newCursorX, s.newCursorY);
  drawHeld(p, s.newCursorX, s.newCursorY, PutMode::Xor);
}

// A stamp is refused with a beep where the block would pass column 318 or row 191.
void stampMove(Program& p) {
  SessionState& s = p.state;
  if (s.newCursorX + s.screenMode * s.figureBlock[0] * 0.5f > 318 * s.screenMode ||
      s.figureBlock[1] + s.newCursorY > 191) {
    beep(p.machine);
    s.newCursorX = s.cursorX;
    s.newCursorY = s.cursorY;
    return;
  }
  if (!isStampOption(s.copyOption)) return moveAttached(p);
  drawHeld(p, s.newCursorX, s.newCursorY, stampMode(s.copyOption));
}

void fitBlock(Program& p, float x, float y) {
  SessionState& s = p.state;
  int16_t& width = s.figureBlock[0];
  int16_t& height = s.figureBlock[1];
  width = s.copy.figureWidthBits;
  height = cint(s.copy.figureHeight);
  if (x + s.screenMode * width * 0.5f > 318 * s.screenMode) {
    const int16_t fitted = cint(2 * (319 * s.screenMode - x) / s.screenMode);
    if (fitted < width) width = fitted;
  }
  if (height + y > 191) height = cint(192 - y);
}

void cancelCopy(SessionState& s) {
  s.copy.copyState = CopyState::empty;
  s.copyOption = std::string("n");  // assigning the literal trips a false -Wrestrict of g++ 12
}

constexpr CursorMove copyMoves[] = {{CursorAction::stamping, stampMove},
                                    {CursorAction::attached, moveAttached}};

}  // namespace

const FunctionRow copyRow{.key = 7,
                          .label = "copy",
                          .menuRow = ActiveFunction::copy,
                          .continuable = true,
                          .body = copyFunction,
                          .cursorMoves = copyMoves,
                          .cancel = cancelCopy};
