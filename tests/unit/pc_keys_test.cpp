// The host keyboard as a PC keyboard, through the one key table of the window and the page: which
// PC key each press of the window (SDL) and of the page (a browser's KeyboardEvent) gives with
// its modifiers, which presses leave their key to the typed text, and how typed text becomes
// code page 437.
#include "frontend/pc_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "frontend/sdl_keys.h"

namespace {

// A key without a character is two bytes, a zero and then a code. The zero is added as a counted
// character because a literal starting with it would convert to an empty string. Codes above 127,
// such as 0x84 for Ctrl-PgUp, keep their bits in the cast to char.
std::string extended(uint8_t scanCode) { return std::string(1, '\0') + char(scanCode); }

// One press in the window and the bytes it must give. An empty expected string means that the
// press gives no key, which differs from a key whose first byte is zero.
struct PressCase {
  const char* what;
  // The physical key, whatever the layout prints on it.
  SDL_Scancode place;
  // SDL's KMOD bits joined by |, lock states such as Num Lock and Caps Lock included.
  uint16_t modifiers;
  std::string expected;
  // Left out for keys where only the place decides. It has to stay last, so that the shorter rows
  // can omit it.
  SDL_Keycode letter = SDLK_UNKNOWN;  // the layout's letter on the key, where it matters
};

// Builds the SDL event by hand and takes it through both conversions, hostKeyOf and
// hostModifiersOf, before the shared table. A wrong result can therefore come from any of the
// three steps.
std::string pcKeyOfWindowPress(const PressCase& c) {
  SDL_Keysym press{};
  press.scancode = c.place;
  // Without a letter the keycode is only the scancode with SDL's marker bit. For Enter that is not
  // SDL's usual '\r', so the "\r" expected there has to come from the key's place and not from its
  // keycode.
  press.sym = c.letter != SDLK_UNKNOWN ? c.letter : SDL_SCANCODE_TO_KEYCODE(c.place);
  press.mod = c.modifiers;
  return pcKeyOfPress(hostKeyOf(press), hostModifiersOf(press.mod));
}

// Covers the presses that do give a key. The modifier picks the code: F1 is 0x3B alone and 84 with
// Shift, and Shift-F10 is nine further on at 93. Alt with the digit row runs from 0x78 for 1 to
// 0x81 for 0, since 0 stands after 9. Ctrl with a letter gives its number in the alphabet, so Z
// gives 26, or 0x1a, with or without Shift.
TEST(PcKeys, PressesGiveThePcKeys) {
  // Each row names its type because std::array deduces both element type and count from the list;
  // a new row needs no count changed. In the row with A where Q is, the place is Q but the
  // expected 0x1E is the scan code of A, so the layout's letter wins over the place.
  const std::array cases{
      PressCase{"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, "\r"},
      PressCase{"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, "\r"},
      PressCase{"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, "\x1b"},
      PressCase{"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, "\b"},
      PressCase{"Tab", SDL_SCANCODE_TAB, KMOD_NONE, "\t"},
      PressCase{"Shift-Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, extended(15)},
      PressCase{"Ctrl-Tab is Tab", SDL_SCANCODE_TAB, KMOD_LCTRL, "\t"},
      PressCase{"Up", SDL_SCANCODE_UP, KMOD_NONE, extended(0x48)},
      PressCase{"Down", SDL_SCANCODE_DOWN, KMOD_NONE, extended(0x50)},
      PressCase{"Left", SDL_SCANCODE_LEFT, KMOD_NONE, extended(0x4B)},
      PressCase{"Right", SDL_SCANCODE_RIGHT, KMOD_NUM, extended(0x4D)},
      PressCase{"Shift-Up is Up", SDL_SCANCODE_UP, KMOD_RSHIFT, extended(0x48)},
      PressCase{"Home", SDL_SCANCODE_HOME, KMOD_NONE, extended(0x47)},
      PressCase{"End", SDL_SCANCODE_END, KMOD_NONE, extended(0x4F)},
      PressCase{"PgUp", SDL_SCANCODE_PAGEUP, KMOD_NONE, extended(0x49)},
      PressCase{"PgDn", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, extended(0x51)},
      PressCase{"Ins", SDL_SCANCODE_INSERT, KMOD_NONE, extended(0x52)},
      PressCase{"Del", SDL_SCANCODE_DELETE, KMOD_NONE, extended(0x53)},
      PressCase{"Ctrl-Home", SDL_SCANCODE_HOME, KMOD_LCTRL, extended(0x77)},
      PressCase{"Ctrl-End", SDL_SCANCODE_END, KMOD_RCTRL, extended(0x75)},
      PressCase{"Ctrl-PgUp", SDL_SCANCODE_PAGEUP, KMOD_LCTRL, extended(0x84)},
      PressCase{"Ctrl-PgDn", SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL, extended(0x76)},
      PressCase{"Ctrl-Left", SDL_SCANCODE_LEFT, KMOD_LCTRL, extended(0x73)},
      PressCase{"Ctrl-Right", SDL_SCANCODE_RIGHT, KMOD_LCTRL, extended(0x74)},
      PressCase{"F1", SDL_SCANCODE_F1, KMOD_NONE, extended(0x3B)},
      PressCase{"F10", SDL_SCANCODE_F10, KMOD_NUM, extended(0x44)},
      PressCase{"Shift-F1", SDL_SCANCODE_F1, KMOD_LSHIFT, extended(84)},
      PressCase{"Shift-F10", SDL_SCANCODE_F10, KMOD_RSHIFT, extended(93)},
      PressCase{"Ctrl-F2", SDL_SCANCODE_F2, KMOD_LCTRL, extended(0x5F)},
      PressCase{"Alt-F3", SDL_SCANCODE_F3, KMOD_LALT, extended(0x6A)},
      PressCase{"Ctrl-A", SDL_SCANCODE_A, KMOD_LCTRL, "\x01", SDLK_a},
      PressCase{"Ctrl-Shift-Z", SDL_SCANCODE_Z, KMOD_RCTRL | KMOD_LSHIFT, "\x1a", SDLK_z},
      PressCase{"Alt-E", SDL_SCANCODE_E, KMOD_LALT, extended(0x12), SDLK_e},
      PressCase{"Alt-M", SDL_SCANCODE_M, KMOD_LALT | KMOD_CAPS, extended(0x32), SDLK_m},
      PressCase{"Alt-1", SDL_SCANCODE_1, KMOD_LALT, extended(0x78), SDLK_1},
      PressCase{"Alt-0", SDL_SCANCODE_0, KMOD_LALT, extended(0x81), SDLK_0},
      PressCase{"Alt and the layout's A where Q is", SDL_SCANCODE_Q, KMOD_LALT, extended(0x1E), SDLK_a},
      PressCase{"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, KMOD_NONE, extended(0x48)},
      PressCase{"keypad 1 without Num Lock", SDL_SCANCODE_KP_1, KMOD_NONE, extended(0x4F)},
      PressCase{"keypad 3 without Num Lock", SDL_SCANCODE_KP_3, KMOD_NONE, extended(0x51)},
      PressCase{"keypad 0 without Num Lock", SDL_SCANCODE_KP_0, KMOD_NONE, extended(0x52)},
      PressCase{"keypad point without Num Lock", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, extended(0x53)},
      PressCase{"Shift turns Num Lock round", SDL_SCANCODE_KP_4, KMOD_NUM | KMOD_LSHIFT, extended(0x4B)},
      PressCase{"Ctrl with the keypad's Home", SDL_SCANCODE_KP_7, KMOD_LCTRL, extended(0x77)},
      PressCase{"PrtSc", SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, extended(0x37)},
      PressCase{"Shift-PrtSc is PrtSc", SDL_SCANCODE_PRINTSCREEN, KMOD_LSHIFT, extended(0x37)},
      PressCase{"Shift+F12 is PrtSc", SDL_SCANCODE_F12, KMOD_RSHIFT, extended(0x37)},
      PressCase{"F12 is the window's", SDL_SCANCODE_F12, KMOD_NONE, ""},
      PressCase{"Ctrl+F12 is the window's", SDL_SCANCODE_F12, KMOD_LCTRL, ""},
      PressCase{"F11 is the window's", SDL_SCANCODE_F11, KMOD_LSHIFT, ""},
  };
  for (const PressCase& c : cases) EXPECT_EQ(pcKeyOfWindowPress(c), c.expected) << c.what;
}

// These presses type a character, which arrives as text input, or are no PC key at all: taking
// them as keys too would press the key twice.
TEST(PcKeys, PressesThatTypeOrMeanNothingGiveNoKey) {
  // Several rows are the other half of a pair in the test above. Keypad 8 gives Up without Num
  // Lock and nothing with it, and Shift reverses either state: keypad 2 with Shift alone is a
  // digit. The left Alt with E gives 0x12 but the right Alt nothing, because layouts use that key
  // to type characters.
  const std::array cases{
      PressCase{"a letter", SDL_SCANCODE_A, KMOD_NONE, "", SDLK_a},
      PressCase{"a capital", SDL_SCANCODE_Q, KMOD_LSHIFT, "", SDLK_q},
      PressCase{"a digit", SDL_SCANCODE_7, KMOD_NONE, "", SDLK_7},
      PressCase{"Ctrl with a digit", SDL_SCANCODE_7, KMOD_LCTRL, "", SDLK_7},
      PressCase{"the space bar", SDL_SCANCODE_SPACE, KMOD_NONE, ""},
      PressCase{"punctuation", SDL_SCANCODE_COMMA, KMOD_NONE, ""},
      PressCase{"keypad digit with Num Lock", SDL_SCANCODE_KP_8, KMOD_NUM, ""},
      PressCase{"keypad digit with Shift", SDL_SCANCODE_KP_2, KMOD_RSHIFT, ""},
      PressCase{"keypad point with Num Lock", SDL_SCANCODE_KP_PERIOD, KMOD_NUM, ""},
      PressCase{"keypad plus", SDL_SCANCODE_KP_PLUS, KMOD_NONE, ""},
      PressCase{"keypad 5 without Num Lock", SDL_SCANCODE_KP_5, KMOD_NONE, ""},
      PressCase{"AltGr, a right Alt with Ctrl", SDL_SCANCODE_Q, KMOD_RALT | KMOD_LCTRL, "", SDLK_q},
      PressCase{"a right Alt alone", SDL_SCANCODE_E, KMOD_RALT, "", SDLK_e},
      PressCase{"F11, the window's own", SDL_SCANCODE_F11, KMOD_NONE, ""},
      PressCase{"a modifier key", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, ""},
  };
  for (const PressCase& c : cases) EXPECT_EQ(pcKeyOfWindowPress(c), c.expected) << c.what;
}

// One press in the page. Unlike the window, the page has no separate text input here, so the
// expected string holds either a key's bytes or the typed character in code page 437.
struct BrowserCase {
  const char* what;
  // Names the place of the key, independent of the layout.
  const char* code;
  // What the layout makes of the press: a character in UTF-8, or a name such as "Shift" or "Dead".
  const char* key;
  HostModifiers modifiers;
  std::string expected;
};

// Members not named keep their defaults. The initializers must follow the order in which
// HostModifiers declares its members. AltGr is Ctrl and the right Alt together, as Windows reports
// it.
constexpr HostModifiers none{}, shift{.shift = true}, ctrl{.ctrl = true}, alt{.leftAlt = true},
    numLock{.numLock = true}, altGr{.ctrl = true, .rightAlt = true};

// The page's presses go through the same table by KeyboardEvent.code, and type what .key says.
TEST(PcKeys, BrowserPressesGiveThePcKeysOrTheCharactersTheyType) {
  // With Alt, a plain letter in .key decides, so "a" on KeyQ gives 0x1E. When .key is no such
  // letter, as with the two bytes c3 a5 on KeyA or "&" on Digit1, the place decides. Names like
  // "Dead", "Shift" and "Clear" must give nothing and never be typed out as text.
  const std::array cases{
      BrowserCase{"Enter", "Enter", "Enter", none, "\r"},
      BrowserCase{"keypad Enter", "NumpadEnter", "Enter", numLock, "\r"},
      BrowserCase{"Esc", "Escape", "Escape", none, "\x1b"},
      BrowserCase{"Shift-Tab", "Tab", "Tab", shift, extended(15)},
      BrowserCase{"PgDn", "PageDown", "PageDown", none, extended(0x51)},
      BrowserCase{"Ctrl-Home", "Home", "Home", ctrl, extended(0x77)},
      BrowserCase{"F1", "F1", "F1", none, extended(0x3B)},
      BrowserCase{"Shift-F10", "F10", "F10", shift, extended(93)},
      BrowserCase{"PrtSc", "PrintScreen", "PrintScreen", none, extended(0x37)},
      BrowserCase{"Shift+F12 is PrtSc", "F12", "F12", shift, extended(0x37)},
      BrowserCase{"F12 is the page's", "F12", "F12", none, ""},
      BrowserCase{"keypad 8 without Num Lock", "Numpad8", "ArrowUp", none, extended(0x48)},
      BrowserCase{"keypad point without Num Lock", "NumpadDecimal", "Delete", none, extended(0x53)},
      BrowserCase{"keypad 8 with Num Lock types 8", "Numpad8", "8", numLock, "8"},
      BrowserCase{"Ctrl-A", "KeyA", "a", ctrl, "\x01"},
      BrowserCase{"Alt-E", "KeyE", "e", alt, extended(0x12)},
      BrowserCase{"Alt and the layout's A where Q is", "KeyQ", "a", alt, extended(0x1E)},
      BrowserCase{"Alt and a key whose layout types no letter", "KeyA", "\xc3\xa5", alt, extended(0x1E)},
      BrowserCase{"Alt-1 where the layout types &", "Digit1", "&", alt, extended(0x78)},
      BrowserCase{"a letter types", "KeyA", "a", none, "a"},
      BrowserCase{"a capital types", "KeyQ", "Q", shift, "Q"},
      BrowserCase{"the space bar types", "Space", " ", none, " "},
      BrowserCase{"punctuation of the layout", "Digit7", "/", shift, "/"},
      BrowserCase{"an accented letter", "Quote", "\xc3\xa9", none, "\x82"},
      BrowserCase{"AltGr types its character", "KeyQ", "@", altGr, "@"},
      BrowserCase{"a character outside code page 437", "KeyE", "\xe2\x82\xac", altGr, ""},
      BrowserCase{"Ctrl with a digit", "Digit7", "7", ctrl, ""},
      BrowserCase{"a modifier key", "ShiftLeft", "Shift", shift, ""},
      BrowserCase{"a dead key", "BracketLeft", "Dead", none, ""},
      BrowserCase{"F11, the page's own", "F11", "F11", none, ""},
      BrowserCase{"keypad 5 without Num Lock", "Numpad5", "Clear", none, ""},
  };
  for (const BrowserCase& c : cases) EXPECT_EQ(pcKeyOfBrowserPress(c.code, c.key, c.modifiers), c.expected) << c.what;
}

// Typed text as it arrives in UTF-8, and the code page 437 bytes it must become, one for each
// character that has a place there.
struct TextCase {
  const char* what;
  std::string utf8;
  std::string expected;
};

TEST(PcKeys, TypedTextBecomesCodePage437) {
  // Characters without a place vanish with no substitute, and those around them stay in order. The
  // section sign and pilcrow have glyphs at 0x15 and 0x14, but as input those bytes are Ctrl-U and
  // Ctrl-T, so they are dropped too. After the stray lead byte c3 the "(" must survive: a broken
  // sequence may not swallow the next character. A sequence cut off by the end of the text gives
  // nothing.
  const std::array cases{
      TextCase{"ASCII", "aZ 9,{~", "aZ 9,{~"},
      TextCase{"Latin-1 letters", "\xc3\xa9\xc3\xa4\xc3\x9f\xc3\x87", "\x82\x84\xe1\x80"},
      TextCase{"Latin-1 signs", "\xc2\xb0\xc2\xb1\xc2\xbd\xc2\xa3", "\xf8\xf1\xab\x9c"},
      TextCase{"no place in code page 437", "\xc3\x98\xc2\xa9", ""},
      TextCase{"section sign and pilcrow", "\xc2\xa7\xc2\xb6", ""},
      TextCase{"line drawing, Greek and mathematics", "\xe2\x94\x8c\xcf\x80\xe2\x88\x9a", "\xda\xe3\xfb"},
      TextCase{"outside code page 437", "\xe2\x82\xac\xf0\x9f\x98\x80x", "x"},
      TextCase{"malformed UTF-8", "\xc3(\xff", "("},
      TextCase{"a sequence cut short", "a\xe2\x82", "a"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(pcCharactersOfText(c.utf8), c.expected) << c.what;
}

}  // namespace
