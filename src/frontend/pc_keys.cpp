// Host key presses and typed text turned into PC keys. A press is named as the key scripts name
// keys ("PgDn", "F3", "Alt-E"), so every scan code comes from the one table of key names.
#include "frontend/pc_keys.h"

#include <array>
#include <optional>
#include <span>
#include <utility>

#include "frontend/key_script.h"
#include "platform/code_page.h"

namespace {

struct PressName {
  SDL_Keycode key;
  std::string_view name;
};

constexpr std::array namedPresses{
    PressName{SDLK_RETURN, "Enter"},   PressName{SDLK_KP_ENTER, "Enter"},
    PressName{SDLK_ESCAPE, "Esc"},     PressName{SDLK_BACKSPACE, "Backspace"},
    PressName{SDLK_TAB, "Tab"},        PressName{SDLK_UP, "Up"},
    PressName{SDLK_DOWN, "Down"},      PressName{SDLK_LEFT, "Left"},
    PressName{SDLK_RIGHT, "Right"},    PressName{SDLK_HOME, "Home"},
    PressName{SDLK_END, "End"},        PressName{SDLK_PAGEUP, "PgUp"},
    PressName{SDLK_PAGEDOWN, "PgDn"},  PressName{SDLK_INSERT, "Ins"},
    PressName{SDLK_DELETE, "Del"},     PressName{SDLK_F1, "F1"},
    PressName{SDLK_F2, "F2"},          PressName{SDLK_F3, "F3"},
    PressName{SDLK_F4, "F4"},          PressName{SDLK_F5, "F5"},
    PressName{SDLK_F6, "F6"},          PressName{SDLK_F7, "F7"},
    PressName{SDLK_F8, "F8"},          PressName{SDLK_F9, "F9"},
    PressName{SDLK_F10, "F10"},
    PressName{SDLK_PRINTSCREEN, "PrtSc"},
};

// The numeric keypad without digits: the cursor pad that the PC prints on its keys. The 5 in
// the middle is no cursor key.
constexpr std::array keypadPresses{
    PressName{SDLK_KP_8, "Up"},    PressName{SDLK_KP_2, "Down"}, PressName{SDLK_KP_4, "Left"},
    PressName{SDLK_KP_6, "Right"}, PressName{SDLK_KP_7, "Home"}, PressName{SDLK_KP_1, "End"},
    PressName{SDLK_KP_9, "PgUp"},  PressName{SDLK_KP_3, "PgDn"}, PressName{SDLK_KP_0, "Ins"},
    PressName{SDLK_KP_PERIOD, "Del"}, PressName{SDLK_KP_5, ""},
};

constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view digits = "0123456789";

// Shift turns Num Lock round, on the PC as on the host, and then the keypad types its digits.
bool keypadTypesDigits(uint16_t modifiers) {
  return ((modifiers & KMOD_NUM) != 0) != ((modifiers & KMOD_SHIFT) != 0);
}

std::optional<std::string_view> nameIn(std::span<const PressName> presses, SDL_Keycode key) {
  for (const PressName& press : presses)
    if (press.key == key) return press.name;
  return std::nullopt;
}

// The key's name without modifiers, "" for a key the PC does not know or whose press types.
std::string_view pressName(SDL_Keycode key, uint16_t modifiers) {
  if (const auto name = nameIn(namedPresses, key)) return *name;
  if (const auto name = nameIn(keypadPresses, key))
    return keypadTypesDigits(modifiers) ? std::string_view() : *name;
  if (key >= SDLK_a && key <= SDLK_z) return letters.substr(key - SDLK_a, 1);
  if (key >= SDLK_0 && key <= SDLK_9) return digits.substr(key - SDLK_0, 1);
  return {};
}

// The strongest modifier whose form the PC has wins; a form the PC lacks (Shift-Up, Ctrl-Tab)
// falls back to the plain key, which for a letter or digit is the typed character's text.
std::string modifiedKey(std::string_view name, uint16_t modifiers) {
  const bool alt = modifiers & KMOD_LALT;
  const bool ctrl = (modifiers & KMOD_CTRL) && !(modifiers & KMOD_RALT);
  const bool shift = modifiers & KMOD_SHIFT;
  for (const auto& [held, prefix] : {std::pair{alt, "Alt-"}, std::pair{ctrl, "Ctrl-"},
                                     std::pair{shift, "Shift-"}}) {
    if (!held) continue;
    if (std::string key = namedKey(prefix + std::string(name)); !key.empty()) return key;
  }
  return namedKey(name);
}

}  // namespace

std::string pcKeyOfPress(SDL_Keycode key, uint16_t modifiers) {
  // The desktops take PrtSc for their own screenshots, so Shift+F12 is the print-screen key too.
  if (key == SDLK_F12) return modifiers & KMOD_SHIFT ? namedKey("PrtSc") : "";
  const std::string_view name = pressName(key, modifiers);
  if (name.empty()) return "";
  return modifiedKey(name, modifiers);
}

std::string pcCharactersOfText(std::string_view utf8) {
  std::string characters;
  for (size_t at = 0; at < utf8.size();)
    if (const auto code = printableCodeOf(nextCodePoint(utf8, at)))
      characters += static_cast<char>(*code);
  return characters;
}
