// A click on the picture, played as the cursor keys that take the cursor there. The program knows
// no mouse: the click is its own cursor moves, so whatever follows the cursor (the status row, the
// rubber box, a block being dragged or stamped) follows it as it follows the keys. Any front end
// uses it the same way: start a click, then ask for its next key whenever the program takes a key,
// before the keys typed, until it has none.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

struct Machine;

// Where the program has its cursor and how far one press of a cursor key moves it.
struct CursorView {
  int16_t x = 0;
  float y = 0;
  float stepX = 1, stepY = 1;
};
// Hands the front end the program's cursor, as main hands a key script the program's state.
using CursorReader = std::function<CursorView()>;

struct ClickKeys {
  bool active = false;
  bool arrived = false;       // the moves are over; the speed may still have to go back
  int16_t targetX = 0, targetY = 0;
  float userSpeed = 1;        // the speed before the click made it 1, put back at the end
  bool speedChanged = false;
  float lastDistance = std::numeric_limits<float>::infinity();
  int keysGiven = 0;
};

// A pixel of the screen: x across (0..319 or 0..639), y down (0..199).
struct ScreenPixel {
  int x = 0, y = 0;
};

// Starts taking the cursor to the pixel, or to the nearest place the cursor can stand. A click
// while the program does anything but wait for a command in cursor mode is not taken, as the
// cursor keys would not move the cursor there; a click while another moves gives it a new goal.
void startClick(ClickKeys& click, const Machine& m, ScreenPixel pixel);

// The next key of the click for the cursor as it now stands, or none once the cursor is there, no
// key brings it nearer, or the program left cursor mode.
std::optional<std::string> nextClickKey(ClickKeys& click, const Machine& m, const CursorView& cursor);

// The screen pixel under a point of an output where the picture of screenWidth x 200 pixels fills
// the rectangle at (areaX, areaY) of areaWidth x areaHeight; none beside the picture.
std::optional<ScreenPixel> pixelUnder(int pointX, int pointY, int areaX, int areaY, int areaWidth,
                                      int areaHeight, int screenWidth);

// The key of one notch of the mouse wheel: away from the user the drawing's quarter screen up,
// towards the user a quarter screen down (Ctrl-PgUp and Ctrl-PgDn).
std::string wheelKey(bool awayFromUser);
