// Host key presses and typed text turned into PC keys, the one key table of the window and the
// page. A press is named as the key scripts name keys ("PgDn", "F3", "Alt-E"), so every scan code
// comes from the one table of key names.
#include "frontend/pc_keys.h"

#include <array>
#include <optional>
#include <span>
#include <utility>

#include "frontend/key_script.h"
#include "platform/code_page.h"

namespace {

// F12 alone is the front end's own key; with Shift it is the print-screen key.
constexpr int f12Position = 0x45;

struct KeyName {
  int position;           // the USB keyboard usage
  std::string_view code;  // the browser's name of the place
  std::string_view name;  // the PC key it gives
};

constexpr std::array namedKeys{
    KeyName{0x28, "Enter", "Enter"},       KeyName{0x58, "NumpadEnter", "Enter"},
    KeyName{0x29, "Escape", "Esc"},        KeyName{0x2A, "Backspace", "Backspace"},
    KeyName{0x2B, "Tab", "Tab"},           KeyName{0x52, "ArrowUp", "Up"},
    KeyName{0x51, "ArrowDown", "Down"},    KeyName{0x50, "ArrowLeft", "Left"},
    KeyName{0x4F, "ArrowRight", "Right"},  KeyName{0x4A, "Home", "Home"},
    KeyName{0x4D, "End", "End"},           KeyName{0x4B, "PageUp", "PgUp"},
    KeyName{0x4E, "PageDown", "PgDn"},     KeyName{0x49, "Insert", "Ins"},
    KeyName{0x4C, "Delete", "Del"},        KeyName{0x3A, "F1", "F1"},
    KeyName{0x3B, "F2", "F2"},             KeyName{0x3C, "F3", "F3"},
    KeyName{0x3D, "F4", "F4"},             KeyName{0x3E, "F5", "F5"},
    KeyName{0x3F, "F6", "F6"},             KeyName{0x40, "F7", "F7"},
    KeyName{0x41, "F8", "F8"},             KeyName{0x42, "F9", "F9"},
    KeyName{0x43, "F10", "F10"},           KeyName{0x46, "PrintScreen", "PrtSc"},
    KeyName{f12Position, "F12", ""},
};

// The numeric keypad without digits: the cursor pad that the PC prints on its keys. The 5 in
// the middle is no cursor key.
constexpr std::array keypadKeys{
    KeyName{0x60, "Numpad8", "Up"},   KeyName{0x5A, "Numpad2", "Down"},
    KeyName{0x5C, "Numpad4", "Left"}, KeyName{0x5E, "Numpad6", "Right"},
    KeyName{0x5F, "Numpad7", "Home"}, KeyName{0x59, "Numpad1", "End"},
    KeyName{0x61, "Numpad9", "PgUp"}, KeyName{0x5B, "Numpad3", "PgDn"},
    KeyName{0x62, "Numpad0", "Ins"},  KeyName{0x63, "NumpadDecimal", "Del"},
    KeyName{0x5D, "Numpad5", ""},
};

// The letter keys A..Z lie in usage order, then the digits 1..9 and 0.
constexpr int firstLetterPosition = 0x04, firstDigitPosition = 0x1E, zeroPosition = 0x27;

constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view digits = "0123456789";

// Shift turns Num Lock round, on the PC as on the host, and then the keypad types its digits.
bool keypadTypesDigits(HostModifiers modifiers) { return modifiers.numLock != modifiers.shift; }

std::optional<std::string_view> nameIn(std::span<const KeyName> keys, int position) {
  for (const KeyName& key : keys)
    if (key.position == position) return key.name;
  return std::nullopt;
}

// The key's name without modifiers, "" for a key the PC does not know or whose press types.
std::string_view pressName(HostKey key, HostModifiers modifiers) {
  if (const auto name = nameIn(namedKeys, key.position)) return *name;
  if (const auto name = nameIn(keypadKeys, key.position))
    return keypadTypesDigits(modifiers) ? std::string_view() : *name;
  if (key.letter >= 'a' && key.letter <= 'z') return letters.substr(key.letter - 'a', 1);
  if (key.letter >= '0' && key.letter <= '9') return digits.substr(key.letter - '0', 1);
  return {};
}

bool ctrlHeld(HostModifiers modifiers) { return modifiers.ctrl && !modifiers.rightAlt; }

// The strongest modifier whose form the PC has wins; a form the PC lacks (Shift-Up, Ctrl-Tab)
// falls back to the plain key, which for a letter or digit is the typed character's text.
std::string modifiedKey(std::string_view name, HostModifiers modifiers) {
  for (const auto& [held, prefix] : {std::pair{modifiers.leftAlt, "Alt-"}, std::pair{ctrlHeld(modifiers), "Ctrl-"},
                                     std::pair{modifiers.shift, "Shift-"}}) {
    if (!held) continue;
    if (std::string key = namedKey(prefix + std::string(name)); !key.empty()) return key;
  }
  return namedKey(name);
}

int positionOfCode(std::string_view code) {
  for (const auto& keys : {std::span<const KeyName>(namedKeys), std::span<const KeyName>(keypadKeys)})
    for (const KeyName& key : keys)
      if (key.code == code) return key.position;
  if (code.size() == 4 && code.starts_with("Key") && letters.find(code[3]) != std::string_view::npos)
    return firstLetterPosition + static_cast<int>(letters.find(code[3]));
  if (code.size() == 6 && code.starts_with("Digit") && digits.find(code[5]) != std::string_view::npos)
    return code[5] == '0' ? zeroPosition : firstDigitPosition + (code[5] - '1');
  return 0;
}

char letterOfPosition(int position) {
  if (position >= firstLetterPosition && position < firstLetterPosition + 26)
    return static_cast<char>('a' + position - firstLetterPosition);
  if (position >= firstDigitPosition && position < zeroPosition)
    return static_cast<char>('1' + position - firstDigitPosition);
  return position == zeroPosition ? '0' : 0;
}

// The letter the layout shows, as the window takes it from the key symbol; where the layout puts
// no letter or digit on the key (a digit key of a French layout, Option on a Mac), its place.
char browserLetter(std::string_view key, int position) {
  if (key.size() == 1) {
    const char typed = key[0] >= 'A' && key[0] <= 'Z' ? static_cast<char>(key[0] - 'A' + 'a') : key[0];
    if ((typed >= 'a' && typed <= 'z') || (typed >= '0' && typed <= '9')) return typed;
  }
  return letterOfPosition(position);
}

bool oneCharacter(std::string_view text) {
  size_t at = 0;
  nextCodePoint(text, at);
  return !text.empty() && at == text.size();
}

}  // namespace

std::string pcKeyOfPress(HostKey key, HostModifiers modifiers) {
  // The desktops take PrtSc for their own screenshots, so Shift+F12 is the print-screen key too.
  if (key.position == f12Position) return modifiers.shift ? namedKey("PrtSc") : "";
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

std::string pcKeyOfBrowserPress(std::string_view code, std::string_view key, HostModifiers modifiers) {
  const int position = positionOfCode(code);
  if (std::string pc = pcKeyOfPress({position, browserLetter(key, position)}, modifiers); !pc.empty()) return pc;
  // The browser names keys that type nothing ("Shift", "Dead", "Unidentified") with whole words.
  if (modifiers.leftAlt || ctrlHeld(modifiers) || !oneCharacter(key)) return "";
  return pcCharactersOfText(key);
}
