// Screen pages. Pages 1 to 5 show strips page..page+3; a strip past 8 is left empty. Saves of
// pages 1 to 5 count towards the periodic writing of the workspace.
#include "session/pages.h"

#include <algorithm>
#include <cassert>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "session/cursor_image.h"
#include "session/session_state.h"
#include "session/workspace.h"

namespace {

constexpr int copyView = 6, titleView = 7;
constexpr int16_t stripRows = 48;

int pageNumber(const SessionState& s) {
  const int page = cint(s.page);
  assert(page >= 1 && page <= titleView);
  return page;
}

int16_t screenRight(const SessionState& s) { return static_cast<int16_t>(320 * s.screenMode - 1); }

void restoreStrips(Program& p) {
  SessionState& s = p.state;
  clearScreen(p.machine);
  for (int i = 0; i < 4; ++i)
    if (const int k = pageNumber(s) + i; k <= 8)
      putBlock(p.machine, 0, static_cast<int16_t>(stripRows * i), pageBlock(s, k));
}

void saveStrips(Program& p) {
  SessionState& s = p.state;
  for (int i = 0; i < 4; ++i)
    if (const int k = pageNumber(s) + i; k <= 8)
      captureBlock(p.machine, 0, static_cast<int16_t>(stripRows * i), screenRight(s),
                   static_cast<int16_t>(stripRows * i + stripRows - 1), pageBlock(s, k));
}

// The title view stores the region where its second block is drawn: from (0, 20), as wide and
// as high as the block.
void saveTitleView(Program& p) {
  SessionState& s = p.state;
  captureBlock(p.machine, 0, 0, screenRight(s), 7, s.rowBlock);
  const int bits = bitsPerPixel(p.machine.display);
  const int width = (s.titleBlock[0] + bits - 1) / bits;
  const auto right = static_cast<int16_t>(std::clamp(width - 1, 0, static_cast<int>(screenRight(s))));
  const auto bottom = static_cast<int16_t>(std::clamp(20 + s.titleBlock[1] - 1, 20, 199));
  captureBlock(p.machine, 0, 20, right, bottom, s.titleBlock);
}

// A corner may be marked, or a capture be under way, before any block was ever held: the copy
// view is empty then.
bool holdsBlock(const SessionState& s) { return s.copy.capturedWidthBits > 0 && s.copy.capturedHeight > 0; }

// The erase-only option uses titleBlock as its scratch, and the rectangle it leaves there may be
// taller than the rows below (0, 20): only its top rows are shown, as the view's save stores them.
void putTitleBlock(Program& p) {
  const TitleBlock& block = p.state.titleBlock;
  const auto rows = static_cast<int16_t>(std::min<int>(block[1], 200 - 20));
  putBlockPart(p.machine, 0, 20, block, block[0], rows, (block[0] + 7) / 8, PutMode::Xor);
}

void countSave(Program& p) {
  SessionState& s = p.state;
  ++s.saveCounter;
  if (s.savesPerUpdate <= s.saveCounter) s.saveCounter = 1;
  if (s.saveCounter == 1) updateWorkspace(p);
}

}  // namespace

void restorePage(Program& p) {
  SessionState& s = p.state;
  s.cursorAction = CursorAction::none;
  if (s.pagesValid == 0) {
    clearScreen(p.machine);
    return;
  }
  switch (pageNumber(s)) {
    case copyView:
      if (s.copy.copyState != CopyState::empty) {
        clearScreen(p.machine);
        restoreCapturedSize(s);
        if (holdsBlock(s)) putBlock(p.machine, 0, 0, s.figureBlock);
      }
      return;
    case titleView:
      clearScreen(p.machine);
      putBlock(p.machine, 0, 0, s.rowBlock);
      putTitleBlock(p);
      return;
    default: restoreStrips(p);
  }
}

// The cursor image is taken off first, so that it never becomes part of the drawing. Once the
// strips hold a saved page they are the drawing, whether or not the workspace update that
// follows gets it onto the disk: every restore shows them from then on.
void savePage(Program& p) {
  SessionState& s = p.state;
  hideCursor(p);
  switch (pageNumber(s)) {
    case copyView:
      captureBlock(p.machine, 0, 0, screenRight(s), 191, s.figureBlock);
      keepCapturedSize(s);
      if (s.turn.pixelListNext < 7690) s.turn.repeatReady = 0;
      return;
    case titleView: saveTitleView(p); return;
    default:
      saveStrips(p);
      s.pagesValid = 1;
      countSave(p);
  }
}

void setPageLabel(Program& p) {
  SessionState& s = p.state;
  switch (pageNumber(s)) {
    case copyView: s.pageLabel = " F7"; break;
    case titleView: s.pageLabel = " Title"; break;
    default: s.pageLabel = stringForm(static_cast<int16_t>(pageNumber(s)));
  }
}
