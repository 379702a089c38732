// SDL's scan codes are the USB keyboard usages, the places the one key table names.
#include "frontend/sdl_keys.h"

HostKey hostKeyOf(const SDL_Keysym& press) {
  const SDL_Keycode sym = press.sym;
  const bool letterOrDigit = (sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9);
  return {static_cast<int>(press.scancode), letterOrDigit ? static_cast<char>(sym) : '\0'};
}

HostModifiers hostModifiersOf(uint16_t modifiers) {
  return {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_LALT) != 0,
          (modifiers & KMOD_RALT) != 0, (modifiers & KMOD_NUM) != 0};
}
