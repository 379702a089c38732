// The PC keyboard on the host's keyboard, for the window and the page alike: which PC key a host
// key press gives, and the PC characters of typed text. A host key is named by its position, the
// USB keyboard usage that SDL's scan codes are and that a browser names in KeyboardEvent.code, and
// by the letter or digit the host's layout puts on it.
//
// A press that types a character (letters, digits, punctuation, with or without Shift) gives no
// key of its own: its character arrives as text, in whatever layout the host uses. Every other PC
// key (Enter, Esc, the cursor pad, the function keys, Ctrl and Alt forms) comes from the press.
// PrtSc and Shift+F12 are the print-screen key; F11 and F12 alone are no PC keys. The left Alt
// key is Alt; the right one is left alone, because on many layouts it is AltGr and types
// characters.
#pragma once

#include <string>
#include <string_view>

struct HostKey {
  int position = 0;  // the USB keyboard usage of the key's place
  char letter = 0;   // 'a'..'z' or '0'..'9' as the layout shows the key, else 0
};

struct HostModifiers {
  bool shift = false, ctrl = false, leftAlt = false, rightAlt = false, numLock = false;
};

// The PC key string of a press ("\r", "\0" + scan code, a control character), or "" when the
// press gives none: its character comes as text, or the PC has no such key.
std::string pcKeyOfPress(HostKey key, HostModifiers modifiers);

// The characters of UTF-8 text input in code page 437, one byte a key press. ASCII characters are
// kept, the characters of the upper half (accented letters, line drawing, Greek, signs such as
// degree and plus-minus) are translated, all others are dropped.
std::string pcCharactersOfText(std::string_view utf8);

// A browser's key press, from KeyboardEvent.code (the position) and .key (what the layout types):
// the PC key of the press, else the PC character it types, else "" (a modifier, a dead key, a key
// the PC does not have). With Ctrl or the left Alt held a press types nothing.
std::string pcKeyOfBrowserPress(std::string_view code, std::string_view key, HostModifiers modifiers);
