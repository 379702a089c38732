// Fold and mirror. Each slice costs one capture and one block placement: no pixel is read one by
// one. The fold never places a slice off the screen; it stops at the first one that would leave it.
#include "modify/fold_mirror.h"

#include <string>
#include <string_view>
#include <utility>

#include "modify/slices.h"
#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "session/cursor_image.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr int16_t lastDrawingRow = 191;  // rows 192 to 199 lie under the text of row 25

std::string askDirection(Program& p) {
  clearPromptArea(p);
  printText(p.machine, "Mirror-h or v");
  const std::string answer = waitKey(p.machine);
  clearPromptArea(p);
  printText(p.machine, "Mirroring" + p.state.busySuffix);
  return answer;
}

char answerLetter(const std::string& answer) { return answer.size() == 1 ? answer[0] : '\0'; }

int16_t screenWidthOf(const SessionState& s) { return static_cast<int16_t>(320 * s.screenMode); }

// The slice j away from the fold line (at `line`) goes to the slice j away on the other side.
// Each slice runs from `from` to `to` across; the depth runs from the line to `depthEnd`.
void foldAcross(Program& p, Slice slice, float line, float depthEnd, float& from, float& to,
                int16_t lastTarget) {
  SessionState& s = p.state;
  const int16_t n = cint(depthEnd - line);
  if (from > to) std::swap(from, to);
  const int16_t dir = n < 0 ? -1 : 1;
  for (int16_t j = 0; dir > 0 ? j <= n : j >= n; j = static_cast<int16_t>(j + dir)) {
    captureSlice(p.machine, slice, cint(j + line), cint(from), cint(to), s.lineBlock);
    const float target = line - j;
    if (target < 0 || target > lastTarget) return;
    putSlice(p.machine, slice, cint(target), cint(from), s.lineBlock, PutMode::Pset);
  }
}

// Exchanges the slices at `at` and `last - at`, for `at` from 0 up to the middle.
void mirrorAcross(Program& p, Slice slice, int16_t last, int16_t extentEnd) {
  SessionState& s = p.state;
  for (int16_t at = 0; at <= last / 2; ++at) {
    const auto opposite = static_cast<int16_t>(last - at);
    captureSlice(p.machine, slice, at, 0, extentEnd, s.lineBlock);
    captureSlice(p.machine, slice, opposite, 0, extentEnd, s.lineBlock2);
    putSlice(p.machine, slice, at, 0, s.lineBlock2, PutMode::Pset);
    putSlice(p.machine, slice, opposite, 0, s.lineBlock, PutMode::Pset);
  }
}

}  // namespace

void foldSlices(Program& p, char answer) {
  SessionState& s = p.state;
  if (answer == 'v')
    foldAcross(p, Slice::column, s.anchorX, s.farCornerX, s.anchorY, s.farCornerY,
               static_cast<int16_t>(screenWidthOf(s) - 1));
  else if (answer == 'h')
    foldAcross(p, Slice::row, s.anchorY, s.farCornerY, s.anchorX, s.farCornerX, lastDrawingRow);
}

void mirrorSlices(Program& p, char answer) {
  const int16_t lastColumn = static_cast<int16_t>(screenWidthOf(p.state) - 1);
  if (answer == 'v') mirrorAcross(p, Slice::column, lastColumn, lastDrawingRow);
  else if (answer == 'h') mirrorAcross(p, Slice::row, lastDrawingRow, lastColumn);
}

void fold(Program& p) {
  for (;;) {
    const char answer = answerLetter(askDirection(p));
    if (answer == 'v' || answer == 'h') {
      foldSlices(p, answer);
      resumeAt(ResumePoint::confirmResult);
    }
  }
}

// A wrong answer still goes through the confirmation, with the picture unchanged.
void mirrorScreen(Program& p) {
  hideCursor(p);
  mirrorSlices(p, answerLetter(askDirection(p)));
  resumeAt(ResumePoint::confirmResult);
}
