// Fold and mirror. Each slice costs one capture and one block placement: no pixel is read one by
// one. Rows are moved on the screen itself, columns in the screen held by columns. The fold never
// places a slice off the screen; it stops at the first one that would leave it.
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
constexpr int16_t lastScreenRow = 199;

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
template <typename Slices, typename Held>
void foldAcross(Slices& slices, Held& held, float line, float depthEnd, float& from, float& to,
                int16_t lastTarget) {
  const int16_t n = cint(depthEnd - line);
  if (from > to) std::swap(from, to);
  const int16_t dir = n < 0 ? -1 : 1;
  for (int16_t j = 0; dir > 0 ? j <= n : j >= n; j = static_cast<int16_t>(j + dir)) {
    captureSlice(slices, cint(j + line), cint(from), cint(to), held);
    const float target = line - j;
    if (target < 0 || target > lastTarget) return;
    putSlice(slices, cint(target), cint(from), held, PutMode::Pset);
  }
}

// Exchanges the slices at `at` and `last - at`, for `at` from 0 up to the middle.
template <typename Slices, typename Held>
void mirrorAcross(Slices& slices, Held& one, Held& other, int16_t last, int16_t extentEnd) {
  for (int16_t at = 0; at <= last / 2; ++at) {
    const auto opposite = static_cast<int16_t>(last - at);
    captureSlice(slices, at, 0, extentEnd, one);
    captureSlice(slices, opposite, 0, extentEnd, other);
    putSlice(slices, at, 0, other, PutMode::Pset);
    putSlice(slices, opposite, 0, one, PutMode::Pset);
  }
}

}  // namespace

void foldSlices(Program& p, char answer) {
  SessionState& s = p.state;
  if (answer == 'v') {
    workByColumns(p.machine, lastScreenRow, [&](ScreenColumns& columns) {
      ColumnSlice held;
      foldAcross(columns, held, s.anchorX, s.farCornerX, s.anchorY, s.farCornerY,
                 static_cast<int16_t>(screenWidthOf(s) - 1));
    });
  } else if (answer == 'h') {
    ScreenRows rows{p.machine};
    foldAcross(rows, s.lineBlock, s.anchorY, s.farCornerY, s.anchorX, s.farCornerX, lastDrawingRow);
  }
}

void mirrorSlices(Program& p, char answer) {
  SessionState& s = p.state;
  const int16_t lastColumn = static_cast<int16_t>(screenWidthOf(s) - 1);
  if (answer == 'v') {
    workByColumns(p.machine, lastDrawingRow, [&](ScreenColumns& columns) {
      ColumnSlice one, other;
      mirrorAcross(columns, one, other, lastColumn, lastDrawingRow);
    });
  } else if (answer == 'h') {
    ScreenRows rows{p.machine};
    mirrorAcross(rows, s.lineBlock, s.lineBlock2, lastDrawingRow, lastColumn);
  }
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
