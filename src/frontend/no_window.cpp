// The window in a build that has none: the node build, which plays key scripts only. Starting it
// without --keys ends with one line saying so, as a window that cannot open does.
#include "frontend/sdl_window.h"

void attachWindow(Machine&, const WindowOptions&, std::chrono::steady_clock::time_point, CursorReader) {
  throw WindowError("this build has no window: play a key script with --keys FILE");
}
