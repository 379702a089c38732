// What a front end shows of the machine, the same in the window and in the page: the monitor's
// 640 x 200 picture with the blinking text cursor and a short notice over the status row, drawn
// again only when something of it changed; where the picture stands at 4:3 in an output of any
// size; the F12 picture; and the timing of the keyboard and the beep.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "frontend/screen_picture.h"

struct Machine;

using MonitorClock = std::chrono::steady_clock;

constexpr int monitorWidth = 640, monitorHeight = 200;

// The text cursor and the option line's letter change every quarter second, as the idle wait
// wakes at each blink edge.
constexpr auto blinkHalfPeriod = std::chrono::milliseconds(250);
// While the program is busy and only polls the keyboard, the picture follows at most this often.
constexpr auto busyFrameInterval = std::chrono::milliseconds(16);
// The PC's keyboard buffer holds 15 keys; more keys typed ahead are lost, so a held key does not
// go on moving the cursor long after it is let go.
constexpr size_t typeAheadKeys = 15;
// The speaker's beep: a square wave of this pitch and length.
constexpr int beepFrequency = 800;
constexpr auto beepLength = std::chrono::milliseconds(250);

// How the 640 x 200 picture is brought to the output's size.
//   Sharp:   4:3, every pixel row equally tall: the height a whole multiple of 200, the width the
//            nearest neighbour (at 1600 x 1200 a 320-pixel screen is whole-number scaled, 5 x 6).
//   Integer: whole-number factors of the 320-pixel screen's pixels across and down, as near to 4:3
//            as whole numbers come, the largest that fits.
//   Smooth:  the largest 4:3 rectangle, blended.
// Where the output is too small for the chosen way, the largest 4:3 rectangle is used.
enum class Scaling { Sharp, Integer, Smooth };

// Where the picture stands in an output of the given size in pixels: centred, the rest black.
struct PictureArea {
  int x = 0, y = 0, width = 0, height = 0;
};
PictureArea pictureArea(int outputWidth, int outputHeight, Scaling scaling = Scaling::Sharp);

// What the picture shown holds: the display's change count and the text cursor as it stood.
struct ShownPicture {
  uint64_t changes = 0;
  bool cursorLit = false;
  bool notice = false;
  int16_t cursorRow = 0, cursorColumn = 0;
  bool operator==(const ShownPicture&) const = default;
};

struct MonitorView {
  MonitorClock::time_point opened = MonitorClock::now();  // the blink keeps time from here
  std::string notice;  // shown over the status row until noticeEnds
  MonitorClock::time_point noticeEnds;
  ShownPicture shown;
  bool stale = true;  // nothing shown yet, or what was shown is lost
};

// True when what is shown is no longer what the machine shows.
bool monitorChanged(const MonitorView& view, const Machine& m);
// The picture to show now, with the cursor and the notice; it counts as shown from here on.
Picture drawMonitor(MonitorView& view, const Machine& m);
// The next moment the blink changes the picture.
MonitorClock::time_point nextBlinkEdge(const MonitorView& view);
// "Saved NAME" and the like over the status row for two seconds; the drawing is not touched.
void showNotice(MonitorView& view, std::string notice);

// F12: the screen as the user sees it, at 4:3 in square pixels, 1600 x 1200, saved as the first
// free merigraf-NNNN.png of the folder. Returns its path; raises std::runtime_error naming it.
std::filesystem::path saveScreenPicture(const Machine& m, const std::filesystem::path& folder);
