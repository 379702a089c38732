// The window front end: the emulated screen in a desktop window, the host keyboard as the PC
// keyboard, and the beep through the host's sound (SDL2). F11 and Alt+Enter switch to full screen
// and back; F12 saves a 4:3 picture of the screen into the home folder; Shift+F12, like PrtSc, is
// the PC's print-screen key. Nothing of SDL shows outside this unit.
#pragma once

#include <chrono>
#include <stdexcept>

#include "frontend/click_keys.h"
#include "frontend/monitor_view.h"

struct Machine;

// Thrown from the keyboard calls when the user closes the window. The program's steps are
// unwound by it like by any end, so whoever catches it finds the drawing in its record and can
// keep it safe before the program ends.
struct WindowClosed {};

// The window, its renderer or its picture could not be made.
struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr int minimumWindowWidth = 320, minimumWindowHeight = 240;

struct WindowOptions {
  Scaling scaling = Scaling::Sharp;
  bool fullScreen = false;
  int width = 0, height = 0;  // the first size; 0 for a good part of the screen
};

// Where the first window goes on a desktop whose usable area (without its panels) is `usable`:
// the size asked for, or a good part of the desktop just the size of the picture, never larger
// than the usable area, and centred in it.
PictureArea firstWindowPlace(const WindowOptions& options, const PictureArea& usable);

// Opens the window and makes it the machine's monitor, keyboard and speaker for as long as the
// machine lives. `started` is when the program started: with MERIGRAF_REPORT_FIRST_FRAME set in
// the environment, the time from then to the first picture shown goes to standard error. A click
// on the picture takes the program's cursor, which `cursor` tells, to the pixel clicked; the
// mouse wheel scrolls the drawing a quarter screen a notch.
void attachWindow(Machine& m, const WindowOptions& options, std::chrono::steady_clock::time_point started,
                  CursorReader cursor);
