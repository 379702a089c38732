// The keys of a click. Each key is chosen from where the cursor stands after the one before, so
// the moves are the program's own and nothing of its arithmetic is repeated here. At the user's
// speed the cursor goes in whole steps while they do not pass the goal; the rest goes at speed 1
// (F9), and the user's speed comes back at the end ("+", "-" or F9).
#include "frontend/click_keys.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "frontend/key_script.h"
#include "platform/basic_numbers.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace {

// The cursor stands in rows 0..191 and up to the second-last column: a position past them wraps.
constexpr int lowestCursorRow = 191;
// A goal so far in steps this small that no user would wait for it ends the moves there.
constexpr int mostClickKeys = 2000;

// The cursor keys by the way they go across and down (-1, 0, 1 each); Home, PgUp, End and PgDn
// go diagonally.
std::string cursorKey(int across, int down) {
  static constexpr std::array<std::array<const char*, 3>, 3> names{{
      {"Home", "Up", "PgUp"},
      {"Left", "", "Right"},
      {"End", "Down", "PgDn"},
  }};
  return namedKey(names[down + 1][across + 1]);
}

int sign(float value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

// Up goes by -stepY, so with a negative step (a negative screen ratio) the keys go the other way.
int downKeyTowards(float rowsToGo, float stepY) { return sign(rowsToGo) * sign(stepY); }

std::optional<std::string> give(ClickKeys& click, std::string key, float distance) {
  click.lastDistance = distance;
  ++click.keysGiven;
  return key;
}

std::optional<std::string> moveKey(ClickKeys& click, const CursorView& cursor) {
  const float dx = click.targetX - cursor.x, dy = click.targetY - cursor.y;
  const float distance = std::abs(dx) + std::abs(dy);
  // A move that did not bring the cursor nearer (a stamp refused at the edge, a speed of 0 rows)
  // would not do better the next time.
  if (distance >= click.lastDistance || click.keysGiven >= mostClickKeys) return std::nullopt;
  if (cursor.x == click.targetX && cint(cursor.y) == click.targetY) return std::nullopt;
  const float rowStep = std::abs(cursor.stepY);
  if (cursor.stepX > 1) {
    const int across = std::abs(dx) >= cursor.stepX ? sign(dx) : 0;
    const int down = std::abs(dy) >= rowStep ? downKeyTowards(dy, cursor.stepY) : 0;
    if (across != 0 || down != 0) return give(click, cursorKey(across, down), distance);
  }
  if (cursor.stepX != 1) {
    // F9 makes any speed but 1 into 1; the distance starts afresh at the new speed.
    click.speedChanged = true;
    click.lastDistance = std::numeric_limits<float>::infinity();
    return namedKey("F9");
  }
  const int across = sign(dx);
  const int down = cint(cursor.y) != click.targetY && rowStep < 2 * std::abs(dy) ? downKeyTowards(dy, cursor.stepY) : 0;
  if (across == 0 && down == 0) return std::nullopt;
  return give(click, cursorKey(across, down), distance);
}

// From speed 1, F9 gives 8 at once; any other speed is counted up or down.
std::string speedBackKey(const ClickKeys& click, const CursorView& cursor) {
  if (cursor.stepX == 1 && click.userSpeed == 8) return namedKey("F9");
  return cursor.stepX < click.userSpeed ? "+" : "-";
}

}  // namespace

void startClick(ClickKeys& click, const Machine& m, ScreenPixel pixel) {
  if (!allTrapsOn(m)) return;
  click.active = true;
  click.arrived = false;
  click.targetX = static_cast<int16_t>(std::clamp(pixel.x, 0, screenWidth(m.display) - 2));
  click.targetY = static_cast<int16_t>(std::clamp(pixel.y, 0, lowestCursorRow));
  click.lastDistance = std::numeric_limits<float>::infinity();
  click.keysGiven = 0;
}

std::optional<std::string> nextClickKey(ClickKeys& click, const Machine& m, const CursorView& cursor) {
  if (!click.active) return std::nullopt;
  if (!allTrapsOn(m)) {
    click = {};
    return std::nullopt;
  }
  if (!click.speedChanged) click.userSpeed = cursor.stepX;
  if (!click.arrived) {
    if (auto key = moveKey(click, cursor)) return key;
    click.arrived = true;
  }
  if (click.speedChanged && cursor.stepX != click.userSpeed && click.keysGiven++ < mostClickKeys)
    return speedBackKey(click, cursor);
  click = {};
  return std::nullopt;
}

std::optional<ScreenPixel> pixelUnder(int pointX, int pointY, int areaX, int areaY, int areaWidth,
                                      int areaHeight, int screenWidth) {
  const int x = pointX - areaX, y = pointY - areaY;
  if (x < 0 || y < 0 || x >= areaWidth || y >= areaHeight) return std::nullopt;
  return ScreenPixel{static_cast<int>(int64_t(x) * screenWidth / areaWidth),
                     static_cast<int>(int64_t(y) * 200 / areaHeight)};
}

std::string wheelKey(bool awayFromUser) { return namedKey(awayFromUser ? "Ctrl-PgUp" : "Ctrl-PgDn"); }
