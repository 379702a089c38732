// The window's key presses as host keys: SDL's scan code is the key's place, and its key symbol
// the letter or digit of the layout, which the Ctrl and Alt forms of letters follow.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

#include "frontend/pc_keys.h"

HostKey hostKeyOf(const SDL_Keysym& press);
HostModifiers hostModifiersOf(uint16_t modifiers);
