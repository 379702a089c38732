// Zoom and view. Every pass takes one slice at a time: it is captured, cleared with Xor and put
// at its new place, with Or where slices gather (reduction, view) so that nothing drawn is lost,
// and with Pset where one slice is copied several times side by side (enlargement). Rows are
// moved on the screen itself, columns in the screen held by columns.
#include "modify/zoom_view.h"

#include <cmath>

#include "errors/error_trap.h"
#include "files/figure_files.h"
#include "modify/slices.h"
#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/tone.h"
#include "session/cursor_image.h"
#include "session/pages.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr int16_t lowestPixelRow = 199;
constexpr int16_t lowestDrawingRow = 191;

int16_t screenWidthOf(const SessionState& s) { return static_cast<int16_t>(320 * s.screenMode); }

// Slices 0 to `last`, each from 0 to `extentEnd` across, moved to target(at): cleared where they
// stand and put in Or where they go.
template <typename Slices, typename Held, typename Target>
void gather(Slices& slices, Held& held, int16_t last, int16_t extentEnd, Target target) {
  for (int16_t at = 0; at <= last; ++at) {
    captureSlice(slices, at, 0, extentEnd, held);
    putSlice(slices, at, 0, held, PutMode::Xor);
    putSlice(slices, target(at), 0, held, PutMode::Or);
  }
}

// Rows 0..lastRow, each moved to target(r), on the screen itself.
template <typename Target>
void gatherRows(Program& p, int16_t lastRow, Target target) {
  ScreenRows rows{p.machine};
  gather(rows, p.state.lineBlock, lastRow, static_cast<int16_t>(screenWidthOf(p.state) - 1),
         target);
}

// Every column, rows 0..lastRow of it, moved to target(c), in the screen held by columns.
template <typename Target>
void gatherColumns(Program& p, int16_t lastRow, Target target) {
  const auto lastColumn = static_cast<int16_t>(screenWidthOf(p.state) - 1);
  workByColumns(p.machine, lastRow, [&](ScreenColumns& columns) {
    ColumnSlice held;
    gather(columns, held, lastColumn, lastRow, target);
  });
}

// --- the zoom ---

// A factor below 1 whose columns, rows or copies would lie beyond the 16-bit positions cannot be
// carried out. A factor of 0 passes: its division by zero is reported by the error trap.
bool zoomFits(const SessionState& s, float z) {
  if (z >= 1 || z == 0) return true;
  return cintFits(screenWidthOf(s) * z - 1) && cintFits(198 * z) && cintFits(1 / z);
}

// An accepted zoom of the drawing divides the scale by the factor; a factor whose new scale would
// be 0, or put positions past the reals, is refused as a screen size of 0 is at the start. The
// copy and title views keep the scale.
bool scaleFollows(const SessionState& s, float z) {
  return z == 0 || s.page > 5 || unitsStayReal(s.scale / z, s.screenRatio);
}

float askScaleFactor(Program& p) {
  for (;;) {
    clearPromptArea(p);
    const auto z = static_cast<float>(readNumberInRow(p.machine, "Enter scale factor"));
    if (zoomFits(p.state, z) && scaleFollows(p.state, z)) return z;
    beep(p.machine);
  }
}

// The reduced picture is taken from the top-left corner into the held block and put down again
// about the middle. The offsets are those of the 320-pixel screen in both modes, so on the wide
// screen the picture stands left of the middle.
void centreReduced(Program& p, float z) {
  SessionState& s = p.state;
  captureBlock(p.machine, 0, 0, cint((screenWidthOf(s) - 1) / z), cint(lowestPixelRow / z),
               s.figureBlock);
  putBlock(p.machine, 0, 0, s.figureBlock, PutMode::Xor);
  putBlock(p.machine, cint(160 * (1 - 1 / z)), cint(96 * (1 - 1 / z)), s.figureBlock,
           PutMode::Xor);
  s.copy.copyState = CopyState::held;
  keepCapturedSize(s);
  dropOverwrittenPixelList(s);
}

// The bottom strip under row 25 is put back so that all 200 rows take part. No busy message is
// written: from here on row 25 covers part of the picture.
void reduce(Program& p, float z) {
  SessionState& s = p.state;
  clearBottomRow(p);
  putBlock(p.machine, 0, 192, s.rowBlock, PutMode::Pset);
  gatherRows(p, lowestPixelRow, [z](int16_t r) { return cint(r / z); });
  gatherColumns(p, cint(lowestPixelRow / z), [z](int16_t c) { return cint(c / z); });
  centreReduced(p, z);
  clearBottomRow(p);
}

// One slice put n + 1 times, side by side, the first at `at`. A copy that would fall off the
// screen fails as its placement would, and the error trap passes over it.
template <typename Slices, typename Held>
void putCopies(Program& p, Slices& slices, const Held& held, float at, int16_t n) {
  for (int j = 0; j <= n; ++j) {
    const int16_t place = cint(at - j);
    if (sliceFits(slices, place, 0, held)) putSlice(slices, place, 0, held, PutMode::Pset);
    else handleError(p, ErrorNumber::illegalFunctionCall, Step::zoomBlock);
  }
}

// Columns go from the right and rows from the bottom, so that the copies land on slices that have
// been read already; where neighbouring copies overlap, the later one, of the slice further left
// (higher up), stays. A factor below 0 has neither columns nor rows to move.
void enlarge(Program& p, float z) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  clearPromptArea(p);
  printText(m, "Zooming" + s.busySuffix);
  const auto right = static_cast<int16_t>(screenWidthOf(s) - 1);
  const int16_t lastColumn = cint(screenWidthOf(s) * z - 1);
  const int16_t lastRow = cint(198 * z);
  const int16_t n = cint(divideReal(1, z));
  if (lastColumn >= 0)
    workByColumns(m, lastRow, [&](ScreenColumns& columns) {
      ColumnSlice held;
      for (int16_t c = lastColumn; c >= 0; --c) {
        captureSlice(columns, c, 0, lastRow, held);
        putCopies(p, columns, held, c / z, n);
      }
    });
  ScreenRows rows{m};
  for (int16_t r = lastRow; r >= 0; --r) {
    captureSlice(rows, r, 0, right, s.lineBlock);
    putCopies(p, rows, s.lineBlock, r / z, n);
  }
  captureBlock(m, 0, 192, right, lowestPixelRow, s.rowBlock);
}

// The copy and title views take the zoom at once and keep the scale.
[[noreturn]] void askZoomCorrect(Program& p, float z) {
  SessionState& s = p.state;
  s.activeFunction = ActiveFunction::none;
  if (s.page > 5) resumeAt(ResumePoint::acceptResult);
  saveBottomRow(p);
  for (;;) {
    clearPromptArea(p);
    printText(p.machine, "Correct?");
    s.keyText = waitKey(p.machine);
    if (s.keyText == "y") {
      s.scale = s.scale / z;
      clearBottomRow(p);
      resumeAt(ResumePoint::acceptResult);
    }
    if (s.keyText == "n") {
      restorePage(p);
      resumeAt(ResumePoint::redrawCursor);
    }
  }
}

// --- the view ---

struct ViewCosines {
  float cH, cV;
};

// An angle too large to have a cosine (an infinite one) is asked again.
ViewCosines askViewAngles(Program& p) {
  const SessionState& s = p.state;
  for (;;) {
    clearPromptArea(p);
    LineRequest request{"View position deg. H,V", {ItemKind::Number, ItemKind::Number}};
    request.keepRow = true;
    const auto answers = readLine(p.machine, request);
    const auto h = static_cast<float>(answers[0].number) * 3.141593f / 180;
    const auto v = static_cast<float>(answers[1].number) * 3.141593f / 180;
    const ViewCosines view{std::cos(h), std::cos(v)};
    if (cintFits(lowestDrawingRow * view.cH) && cintFits((screenWidthOf(s) - 1) * view.cV))
      return view;
    beep(p.machine);
  }
}

}  // namespace

void zoomSlices(Program& p, float z) {
  if (z < 1) enlarge(p, z);
  else reduce(p, z);
}

void viewSlices(Program& p, float cH, float cV) {
  if (cH != 1) gatherRows(p, lowestDrawingRow, [cH](int16_t r) { return cint(r * cH); });
  if (cV != 1)
    gatherColumns(p, cint(lowestDrawingRow * cH), [cV](int16_t c) { return cint(c * cV); });
}

void zoomScreen(Program& p) {
  const float z = askScaleFactor(p);
  hideCursor(p);
  zoomSlices(p, z);
  askZoomCorrect(p, z);
}

// Rows 192..199 under the prompt line take no part; the top-left corner stays where it is.
void viewScreen(Program& p) {
  const ViewCosines view = askViewAngles(p);
  hideCursor(p);
  viewSlices(p, view.cH, view.cV);
  resumeAt(ResumePoint::confirmResult);
}
