// Helpers over the session state shared by every function.
#include "session/session_state.h"

#include <cassert>
#include <cmath>

// Converts between the session's stored forms: enum rows and 1-based strips to array elements,
// keys to codes, and the held figure's size to and from its block header.
void resumeAt(ResumePoint point) { throw Resume{point}; }

const std::array<std::string, menuEntries>& menuOf(const SessionState& s, ActiveFunction f) {
  const auto row = static_cast<size_t>(f);
  assert(row < menuRows);
  return s.menuText[row];
}

PageBlock& pageBlock(SessionState& s, int k) {
  assert(k >= 1 && k <= 8);
  return s.pageBlocks[k - 1];
}

int16_t keyCode(std::string_view key) {
  // The unsigned cast keeps codes above 127 from turning negative.
  return key.empty() ? 0 : static_cast<uint8_t>(key.back());
}

int16_t figureWords(const SessionState& s) {
  const int16_t w = s.figureBlock[0], h = s.figureBlock[1];
  // Rows are padded to whole bytes: 10 bits by 3 rows is 2 * 3 = 6 bytes, giving (6 + 8) / 2 = 7
  // words.
  return static_cast<int16_t>(((w + 7) / 8 * h + 8) / 2);
}

void keepCapturedSize(SessionState& s) {
  s.copy.capturedWidthBits = s.figureBlock[0];
  s.copy.capturedHeight = s.figureBlock[1];
}

void restoreCapturedSize(SessionState& s) {
  s.figureBlock[0] = s.copy.capturedWidthBits;
  s.figureBlock[1] = static_cast<int16_t>(s.copy.capturedHeight);
}

std::string lastThree(std::string_view name, int n) {
  // n counts characters from the start: "ABCDE" with n = 4 gives "BCD".
  const int start = std::max(0, n - 3);
  if (start >= static_cast<int>(name.size())) return "";
  return std::string(name.substr(start, n - start));
}

bool unitsStayReal(float scale, float screenRatio) {
  // A zero or tiny scale fails because the quotients overflow to infinity.
  return std::isfinite(scale) && std::isfinite(640.0f / scale) &&
         std::isfinite(384.0f * screenRatio / scale);
}
