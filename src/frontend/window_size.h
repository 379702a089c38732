// The size a window on the screen really has, asked of the display server where SDL's own account
// can be wrong: SDL takes a full screen as granted once it has asked for it, and with no window
// manager to carry the request out the X window keeps its size. Kept apart from the window unit
// because the X11 headers claim names (Display, None) that the machine uses.
#pragma once

struct SDL_Window;

// True with the window's size in pixels when the display server told it.
bool realWindowSize(SDL_Window* window, int& width, int& height);
