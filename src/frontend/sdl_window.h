// The window front end: the emulated screen in a desktop window, the host keyboard as the PC
// keyboard, and the beep through the host's sound (SDL2). F11 switches to full screen and back;
// F12 saves a picture of the screen into the home folder. Nothing of SDL shows outside this unit.
#pragma once

#include <chrono>
#include <stdexcept>

struct Machine;

// Thrown from the keyboard calls when the user closes the window. The program's steps are
// unwound by it like by any end, so whoever catches it finds the drawing in its record and can
// keep it safe before the program ends.
struct WindowClosed {};

// The window, its renderer or its picture could not be made.
struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where the 640 x 200 picture stands in an output of the given size in pixels: shown at 4:3,
// integer-scaled across (640, 1280, ... wide by 480, 960, ... high) where the output holds it,
// else the largest 4:3 rectangle that fits; centred, the rest left black.
struct PictureArea {
  int x = 0, y = 0, width = 0, height = 0;
};
PictureArea pictureArea(int outputWidth, int outputHeight);

// Opens the window and makes it the machine's monitor, keyboard and speaker for as long as the
// machine lives. `started` is when the program started: with MERIGRAF_REPORT_FIRST_FRAME set in
// the environment, the time from then to the first picture shown goes to standard error.
void attachWindow(Machine& m, std::chrono::steady_clock::time_point started);
