// The host keyboard as a PC keyboard: which PC key each host press gives with its modifiers, which
// presses leave their key to the typed text, and how typed text becomes code page 437.
#include "frontend/pc_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

std::string extended(uint8_t scanCode) { return std::string(1, '\0') + char(scanCode); }

struct PressCase {
  const char* what;
  SDL_Keycode key;
  uint16_t modifiers;
  std::string expected;
};

TEST(PcKeys, PressesGiveThePcKeys) {
  const std::array cases{
      PressCase{"Enter", SDLK_RETURN, KMOD_NONE, "\r"},
      PressCase{"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, "\r"},
      PressCase{"Esc", SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      PressCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, "\b"},
      PressCase{"Tab", SDLK_TAB, KMOD_NONE, "\t"},
      PressCase{"Shift-Tab", SDLK_TAB, KMOD_LSHIFT, extended(15)},
      PressCase{"Ctrl-Tab is Tab", SDLK_TAB, KMOD_LCTRL, "\t"},
      PressCase{"Up", SDLK_UP, KMOD_NONE, extended(0x48)},
      PressCase{"Down", SDLK_DOWN, KMOD_NONE, extended(0x50)},
      PressCase{"Left", SDLK_LEFT, KMOD_NONE, extended(0x4B)},
      PressCase{"Right", SDLK_RIGHT, KMOD_NUM, extended(0x4D)},
      PressCase{"Shift-Up is Up", SDLK_UP, KMOD_RSHIFT, extended(0x48)},
      PressCase{"Home", SDLK_HOME, KMOD_NONE, extended(0x47)},
      PressCase{"End", SDLK_END, KMOD_NONE, extended(0x4F)},
      PressCase{"PgUp", SDLK_PAGEUP, KMOD_NONE, extended(0x49)},
      PressCase{"PgDn", SDLK_PAGEDOWN, KMOD_NONE, extended(0x51)},
      PressCase{"Ins", SDLK_INSERT, KMOD_NONE, extended(0x52)},
      PressCase{"Del", SDLK_DELETE, KMOD_NONE, extended(0x53)},
      PressCase{"Ctrl-Home", SDLK_HOME, KMOD_LCTRL, extended(0x77)},
      PressCase{"Ctrl-End", SDLK_END, KMOD_RCTRL, extended(0x75)},
      PressCase{"Ctrl-PgUp", SDLK_PAGEUP, KMOD_LCTRL, extended(0x84)},
      PressCase{"Ctrl-PgDn", SDLK_PAGEDOWN, KMOD_LCTRL, extended(0x76)},
      PressCase{"Ctrl-Left", SDLK_LEFT, KMOD_LCTRL, extended(0x73)},
      PressCase{"Ctrl-Right", SDLK_RIGHT, KMOD_LCTRL, extended(0x74)},
      PressCase{"F1", SDLK_F1, KMOD_NONE, extended(0x3B)},
      PressCase{"F10", SDLK_F10, KMOD_NUM, extended(0x44)},
      PressCase{"Shift-F1", SDLK_F1, KMOD_LSHIFT, extended(84)},
      PressCase{"Shift-F10", SDLK_F10, KMOD_RSHIFT, extended(93)},
      PressCase{"Ctrl-F2", SDLK_F2, KMOD_LCTRL, extended(0x5F)},
      PressCase{"Alt-F3", SDLK_F3, KMOD_LALT, extended(0x6A)},
      PressCase{"Ctrl-A", SDLK_a, KMOD_LCTRL, "\x01"},
      PressCase{"Ctrl-Shift-Z", SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, "\x1a"},
      PressCase{"Alt-E", SDLK_e, KMOD_LALT, extended(0x12)},
      PressCase{"Alt-M", SDLK_m, KMOD_LALT | KMOD_CAPS, extended(0x32)},
      PressCase{"Alt-1", SDLK_1, KMOD_LALT, extended(0x78)},
      PressCase{"Alt-0", SDLK_0, KMOD_LALT, extended(0x81)},
      PressCase{"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, extended(0x48)},
      PressCase{"keypad 1 without Num Lock", SDLK_KP_1, KMOD_NONE, extended(0x4F)},
      PressCase{"keypad 3 without Num Lock", SDLK_KP_3, KMOD_NONE, extended(0x51)},
      PressCase{"keypad 0 without Num Lock", SDLK_KP_0, KMOD_NONE, extended(0x52)},
      PressCase{"keypad point without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, extended(0x53)},
      PressCase{"Shift turns Num Lock round", SDLK_KP_4, KMOD_NUM | KMOD_LSHIFT, extended(0x4B)},
      PressCase{"Ctrl with the keypad's Home", SDLK_KP_7, KMOD_LCTRL, extended(0x77)},
      PressCase{"PrtSc", SDLK_PRINTSCREEN, KMOD_NONE, extended(0x37)},
      PressCase{"Shift-PrtSc is PrtSc", SDLK_PRINTSCREEN, KMOD_LSHIFT, extended(0x37)},
      PressCase{"Shift+F12 is PrtSc", SDLK_F12, KMOD_RSHIFT, extended(0x37)},
      PressCase{"F12 is the window's", SDLK_F12, KMOD_NONE, ""},
      PressCase{"Ctrl+F12 is the window's", SDLK_F12, KMOD_LCTRL, ""},
      PressCase{"F11 is the window's", SDLK_F11, KMOD_LSHIFT, ""},
  };
  for (const PressCase& c : cases) EXPECT_EQ(pcKeyOfPress(c.key, c.modifiers), c.expected) << c.what;
}

// These presses type a character, which arrives as text input, or are no PC key at all: taking
// them as keys too would press the key twice.
TEST(PcKeys, PressesThatTypeOrMeanNothingGiveNoKey) {
  const std::array cases{
      PressCase{"a letter", SDLK_a, KMOD_NONE, ""},
      PressCase{"a capital", SDLK_q, KMOD_LSHIFT, ""},
      PressCase{"a digit", SDLK_7, KMOD_NONE, ""},
      PressCase{"Ctrl with a digit", SDLK_7, KMOD_LCTRL, ""},
      PressCase{"the space bar", SDLK_SPACE, KMOD_NONE, ""},
      PressCase{"punctuation", SDLK_COMMA, KMOD_NONE, ""},
      PressCase{"keypad digit with Num Lock", SDLK_KP_8, KMOD_NUM, ""},
      PressCase{"keypad digit with Shift", SDLK_KP_2, KMOD_RSHIFT, ""},
      PressCase{"keypad point with Num Lock", SDLK_KP_PERIOD, KMOD_NUM, ""},
      PressCase{"keypad plus", SDLK_KP_PLUS, KMOD_NONE, ""},
      PressCase{"keypad 5 without Num Lock", SDLK_KP_5, KMOD_NONE, ""},
      PressCase{"AltGr, a right Alt with Ctrl", SDLK_q, KMOD_RALT | KMOD_LCTRL, ""},
      PressCase{"a right Alt alone", SDLK_e, KMOD_RALT, ""},
      PressCase{"F11, the window's own", SDLK_F11, KMOD_NONE, ""},
      PressCase{"a modifier key", SDLK_LSHIFT, KMOD_LSHIFT, ""},
  };
  for (const PressCase& c : cases) EXPECT_EQ(pcKeyOfPress(c.key, c.modifiers), c.expected) << c.what;
}

struct TextCase {
  const char* what;
  std::string utf8;
  std::string expected;
};

TEST(PcKeys, TypedTextBecomesCodePage437) {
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
