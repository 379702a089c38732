/*
 * Reads the window's size from the X server; on failure or without X11, width and height stay
 * untouched.
 */
#include "frontend/window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

bool realWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL needs the version set before it fills info.
  SDL_VERSION(&info.version);
  // SDL built with X11 may still run another driver, where info.x11 means nothing.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
#else
  (void)window, (void)width, (void)height;
  return false;
#endif
}
