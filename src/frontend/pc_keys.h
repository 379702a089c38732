// The PC keyboard on the host's keyboard: which PC key a host key press gives, and the PC
// characters of typed text. Pure functions of SDL's key symbols and modifier bits, so they are
// tested without a window.
//
// A press that types a character (letters, digits, punctuation, with or without Shift) gives no
// key of its own: its character arrives as text input, in whatever layout the host uses. Every
// other PC key (Enter, Esc, the cursor pad, the function keys, Ctrl and Alt forms) comes from the
// press. PrtSc and Shift+F12 are the print-screen key; F11 and F12 alone are no PC keys. The left Alt key is Alt; the right one is left alone, because on many layouts it is
// AltGr and types characters.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string>
#include <string_view>

// The PC key string of a press ("\r", "\0" + scan code, a control character), or "" when the
// press gives none: its character comes as text input, or the PC has no such key.
std::string pcKeyOfPress(SDL_Keycode key, uint16_t modifiers);

// The characters of UTF-8 text input in code page 437, one byte a key press. ASCII characters are
// kept, the characters of the upper half (accented letters, line drawing, Greek, signs such as
// degree and plus-minus) are translated, all others are dropped.
std::string pcCharactersOfText(std::string_view utf8);
