// Key scripts. A script is a sequence of tokens separated by white space: a name in braces, or
// plain characters that are each one key press; a line whose first character is "#" is a comment.
// Snapshots are taken when the program next asks for a key after every earlier key was taken.
#include "frontend/key_script.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "frontend/screen_picture.h"
#include "platform/code_page.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform_error.h"

namespace {

struct KeyName {
  std::string_view name;
  uint8_t scanCode;  // an extended key
};

// Searched by namedKey without regard to case and before the name patterns. A name such as
// "Ctrl-Left" has to stand here, since modifiedKey takes a single letter after "Ctrl-".
constexpr std::array extendedKeys{
    KeyName{"Up", 0x48},        KeyName{"Down", 0x50},       KeyName{"Left", 0x4B},
    KeyName{"Right", 0x4D},     KeyName{"Home", 0x47},       KeyName{"End", 0x4F},
    KeyName{"PgUp", 0x49},      KeyName{"PgDn", 0x51},       KeyName{"Ins", 0x52},
    KeyName{"Del", 0x53},       KeyName{"Shift-Tab", 0x0F},  KeyName{"Ctrl-Home", 0x77},
    KeyName{"Ctrl-End", 0x75},  KeyName{"Ctrl-PgUp", 0x84},  KeyName{"Ctrl-PgDn", 0x76},
    KeyName{"Ctrl-Left", 0x73}, KeyName{"Ctrl-Right", 0x74},
    KeyName{"PrtSc", 0x37},
};

struct CharacterName {
  std::string_view name;
  char character;
};

// Most of these are characters the script text cannot give plainly: white space only separates
// tokens, "{" opens a name, and "#" in the first column begins a comment.
constexpr std::array characterKeys{
    CharacterName{"Enter", '\r'},   CharacterName{"Esc", '\x1b'},  CharacterName{"Space", ' '},
    CharacterName{"Tab", '\t'},     CharacterName{"Backspace", '\b'},
    CharacterName{"LBrace", '{'},   CharacterName{"RBrace", '}'},  CharacterName{"#", '#'},
};

// The casts to unsigned char are needed because std::tolower is undefined for a negative char,
// which a byte above 127 can be.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The number that makes up the whole rest of the name after the prefix, so "F7" gives 7 while "F"
// and "F7x" give nothing. A minus sign is accepted ("F-1" gives -1), which is why each caller
// checks the range itself.
std::optional<int> numberAfter(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || !equalIgnoringCase(name.substr(0, prefix.size()), prefix))
    return std::nullopt;
  int value = 0;
  const char* first = name.data() + prefix.size();
  const auto [end, error] = std::from_chars(first, name.data() + name.size(), value);
  // A number too large for an int is an error here, and stopping before the end of the name means
  // that something other than digits follows.
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return value;
}

// Exactly one letter may follow the prefix, so "Ctrl-Home" is turned down by its length. The
// letter comes back in upper case, which lets modifiedKey count from 'A'.
std::optional<char> letterAfter(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 1 || !equalIgnoringCase(name.substr(0, prefix.size()), prefix))
    return std::nullopt;
  const auto letter = static_cast<unsigned char>(name.back());
  if (!std::isalpha(letter)) return std::nullopt;
  return static_cast<char>(std::toupper(letter));
}

// F1..F10 with their Shift, Ctrl and Alt forms, which the keyboard numbers in blocks of ten.
std::string functionKey(std::string_view name) {
  // The first code is that of F1 in the block, and F2 to F10 follow it one by one.
  struct Block {
    std::string_view prefix;
    uint8_t first;
  };
  static constexpr std::array blocks{Block{"Shift-F", 0x54}, Block{"Ctrl-F", 0x5E},
                                     Block{"Alt-F", 0x68}, Block{"F", 0x3B}};
  // Shift-F3 gives 0x54 + 3 - 1 = 0x56. The order of the blocks does not matter, as each prefix is
  // compared from the start of the name. "Ctrl-F" without a number matches no block and goes on to
  // modifiedKey as Ctrl with the letter F.
  for (const Block& block : blocks)
    if (const auto n = numberAfter(name, block.prefix); n && *n >= 1 && *n <= 10)
      return extendedKey(static_cast<uint8_t>(block.first + *n - 1));
  return "";
}

std::string modifiedKey(std::string_view name) {
  // Ctrl with a letter is a plain control character and no extended key: Ctrl-C gives 'C' - 'A' +
  // 1 = 3.
  if (const auto letter = letterAfter(name, "Ctrl-")) return std::string(1, char(*letter - 'A' + 1));
  if (const auto letter = letterAfter(name, "Alt-")) return extendedKey(letterScanCode(*letter));
  // The digits run from 1 to 9 and then 0: Alt-1 is 0x78, Alt-9 is 0x80 and Alt-0 is 0x81, so 0
  // needs its own case.
  if (name.size() == 5 && equalIgnoringCase(name.substr(0, 4), "Alt-") && std::isdigit(static_cast<unsigned char>(name[4]))) {
    const int digit = name[4] - '0';
    return extendedKey(static_cast<uint8_t>(digit == 0 ? 0x81 : 0x77 + digit));
  }
  // Chr-0 gives a string of one zero byte, which is not empty and so is not mistaken for an
  // unknown key.
  if (const auto code = numberAfter(name, "Chr-"); code && *code >= 0 && *code <= 255)
    return std::string(1, static_cast<char>(*code));
  return "";
}

struct SnapshotName {
  std::string_view word;
  ScriptStep step;
};

// Unlike key names and Click, these words are compared exactly, so they must be in lower case.
constexpr std::array snapshots{SnapshotName{"shot", ScriptStep::Shot},
                               SnapshotName{"dump", ScriptStep::Dump},
                               SnapshotName{"text", ScriptStep::Text},
                               SnapshotName{"state", ScriptStep::State}};

// {Click X Y}: the pixel across and down that the cursor keys take the cursor to.
bool addClick(std::deque<ScriptItem>& items, std::string_view inside, int line) {
  constexpr std::string_view word = "Click";
  // White space must follow the word. A bare {Click} is left to addBraced, which then reports it
  // as an unknown key.
  if (inside.size() <= word.size() || !equalIgnoringCase(inside.substr(0, word.size()), word) ||
      !std::isspace(static_cast<unsigned char>(inside[word.size()])))
    return false;
  std::istringstream numbers{std::string(inside.substr(word.size()))};
  ScreenPixel pixel;
  std::string rest;
  // Reading into rest succeeds only if something follows the two numbers, so {Click 10 20 5} is
  // refused as well as a missing or negative number.
  if (!(numbers >> pixel.x >> pixel.y) || numbers >> rest || pixel.x < 0 || pixel.y < 0)
    throw KeyScriptError("line " + std::to_string(line) + ": {" + std::string(inside) +
                         "} takes a pixel across and down, {Click X Y}");
  items.push_back({ScriptStep::Click, "", 1, pixel});
  return true;
}

// Tries a click, then a snapshot, then a key name with an optional repeat; what fits none of them
// raises KeyScriptError.
void addBraced(std::deque<ScriptItem>& items, std::string_view inside, int line) {
  if (addClick(items, inside, line)) return;
  for (const SnapshotName& snapshot : snapshots) {
    const std::string_view word = snapshot.word;
    if (inside.size() > word.size() + 1 && inside.substr(0, word.size()) == word &&
        std::isspace(static_cast<unsigned char>(inside[word.size()]))) {
      // Blanks around the file name go, those inside it stay: "shot  a b.png " gives "a b.png". If
      // only blanks follow, find_first_not_of returns npos, which std::min cuts to the length, and
      // the name becomes empty.
      std::string_view file = inside.substr(word.size());
      file.remove_prefix(std::min(file.find_first_not_of(" \t"), file.size()));
      file = file.substr(0, file.find_last_not_of(" \t") + 1);
      items.push_back({snapshot.step, std::string(file)});
      return;
    }
  }
  int repeat = 1;
  std::string_view name = inside;
  // {Down*5} splits into "Down" and 5. A star in front has no name before it, so it is not read as
  // a repeat.
  if (const size_t star = inside.rfind('*'); star != std::string_view::npos && star > 0) {
    const auto count = numberAfter(inside.substr(star), "*");
    if (!count || *count < 0) throw KeyScriptError("line " + std::to_string(line) + ": bad repeat in {" + std::string(inside) + "}");
    repeat = *count;
    name = inside.substr(0, star);
  }
  const std::string key = namedKey(name);
  if (key.empty()) throw KeyScriptError("line " + std::to_string(line) + ": unknown key {" + std::string(inside) + "}");
  // A repeat of 0 adds no item, yet the name has been checked by then, so a misspelt key is still
  // reported.
  if (repeat > 0) items.push_back({ScriptStep::Key, key, repeat});
}

// A snapshot that cannot be written ends the run: the script asked for a file it will not get.
[[noreturn]] void snapshotFailed(const std::string& why) { throw ProgramEnd{1, "merigraf: " + why}; }

// The stream is tested once, after closing, because buffered bytes may fail to be written only
// then. errno is cleared first so that an older error is not reported, and EIO stands in where the
// failure set none.
void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  errno = 0;
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) snapshotFailed("cannot write " + path.string() + ": " + std::strerror(errno ? errno : EIO));
}

// Turns the picture writer's exception into the ProgramEnd that the other snapshots raise on
// failure.
void writeShot(const std::filesystem::path& path, const Machine& m) {
  try {
    writePng(path, renderScreen(m));
  } catch (const std::runtime_error& error) {
    snapshotFailed(error.what());
  }
}

void takeSnapshot(Machine& m, const KeyScript& script, const ScriptItem& item) {
  // A relative name is taken from the base folder; an absolute one replaces it.
  const std::filesystem::path path = script.baseFolder / item.value;
  switch (item.step) {
    case ScriptStep::Shot: writeShot(path, m); break;
    case ScriptStep::Dump:
      writeFile(path, std::string_view(reinterpret_cast<const char*>(m.display.memory.data()),
                                       m.display.memory.size()));
      break;
    case ScriptStep::Text: writeFile(path, screenText(m)); break;
    case ScriptStep::State: {
      std::string json = "{";
      // programState gives members without braces, so the comma joins them to the "machine"
      // member. Without that function the object holds "machine" alone.
      if (script.programState) json += script.programState() + ",";
      json += "\"machine\":" + machineStateJson(m) + "}\n";
      writeFile(path, json);
      break;
    }
    // takeScriptKey deals with these two itself and does not pass them on; they are listed so that
    // the switch names every step.
    case ScriptStep::Key:
    case ScriptStep::Click: break;
  }
}

// An empty result means that no click is being played, or that it has no key to give, and lets
// takeScriptKey go on with the items.
std::optional<std::string> clickKey(Machine& m, KeyScript& script) {
  if (!script.click.active || !script.cursorView) return std::nullopt;
  return nextClickKey(script.click, m, script.cursorView());
}

// A click's keys come before the script goes on, each chosen when the program takes it.
std::optional<std::string> takeScriptKey(Machine& m, KeyScript& script) {
  // Only a key or the end of the script leaves the loop. Snapshots are taken and clicks started on
  // the way to the next key.
  for (;;) {
    if (auto key = clickKey(m, script)) return key;
    if (script.items.empty()) return std::nullopt;
    ScriptItem& front = script.items.front();
    // All presses but the last leave the item in place: {Down*3} counts 3 to 2 and 2 to 1 here,
    // and the third press reaches 0 and falls through to be removed below.
    if (front.step == ScriptStep::Key && --front.repeat > 0) return front.value;
    // Moved out before pop_front, which destroys the element that front refers to.
    ScriptItem item = std::move(front);
    script.items.pop_front();
    if (item.step == ScriptStep::Key) return item.value;
    if (item.step == ScriptStep::Click) startClick(script.click, m, item.pixel);
    else takeSnapshot(m, script, item);
  }
}

}  // namespace

// Fixed names come first, then the patterns with a number or letter. modifiedKey is last, so its
// empty string is the answer for an unknown name.
std::string namedKey(std::string_view name) {
  for (const CharacterName& key : characterKeys)
    if (equalIgnoringCase(name, key.name)) return std::string(1, key.character);
  for (const KeyName& key : extendedKeys)
    if (equalIgnoringCase(name, key.name)) return extendedKey(key.scanCode);
  if (std::string key = functionKey(name); !key.empty()) return key;
  return modifiedKey(name);
}

std::deque<ScriptItem> parseKeyScript(std::string_view text) {
  std::deque<ScriptItem> items;
  int line = 1;
  bool lineStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = true;
      continue;
    }
    // Only a "#" in the very first column begins a comment, so an indented "#" still presses it.
    if (c == '#' && lineStart) {
      // Stops one character short of the line's end, so that the loop's own step lands on the
      // newline and the line is counted. A comment on the last line without a newline ends the
      // loop.
      i = std::min(text.find('\n', i), text.size()) - 1;
      continue;
    }
    lineStart = false;
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c != '{') {
      // Each byte is a key press of its own, with the default repeat of 1.
      items.push_back({ScriptStep::Key, std::string(1, c)});
      continue;
    }
    // The first "}" closes the name whatever stands before it, so a closing brace inside braces is
    // written {RBrace}.
    const size_t close = text.find('}', i + 1);
    if (close == std::string_view::npos) throw KeyScriptError("line " + std::to_string(line) + ": { without }");
    addBraced(items, text.substr(i + 1, close - i - 1), line);
    i = close;
  }
  return items;
}

// Both functions hold the shared pointer and so work on the same script, which stays alive as long
// as either of them does.
void attachKeyScript(Machine& m, std::shared_ptr<KeyScript> script) {
  m.frontEnd.takeKey = [script](Machine& machine) { return takeScriptKey(machine, *script); };
  m.frontEnd.idleWait = [script](Machine& machine) {
    // Snapshots still waiting are due now: the program waits with every key taken.
    if (auto key = takeScriptKey(machine, *script)) {
      // Looking for a key took it off the script, so it goes back in front as a single press. With
      // {Down*3} the item behind it has 2 presses left, which keeps the total at 3.
      script->items.push_front({ScriptStep::Key, *key});
      return;
    }
    // takeScriptKey returns nothing only after the items are used up, so the last snapshots are
    // written before this ends the run with status 0.
    throw ProgramEnd{0, ""};
  };
  m.frontEnd.beep = nullptr;
}

std::string screenText(const Machine& m) {
  std::string text;
  for (int16_t row = 1; row <= textRows; ++row) {
    std::string line;
    for (int16_t column = 1; column <= textColumns(m.display); ++column) {
      const uint8_t code = cellCharacter(m, row, column);
      line += code == 0 ? std::string("~") : utf8Of(unicodeOf(code));
    }
    // On a row of blanks find_last_not_of returns npos, and npos + 1 is 0, so the whole row is
    // erased. Its newline is still added, so the text has a line for each screen row.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

std::string machineStateJson(const Machine& m) {
  // Indexed by the number of the trap's state, so the words must keep the order of that
  // enumeration, and a new state needs a word here.
  static constexpr std::array<std::string_view, 3> trapStates{"off", "on", "stop"};
  std::string traps;
  for (const Trap& trap : m.keyboard.traps) {
    if (!traps.empty()) traps += ",";
    traps += "\"" + std::string(trapStates[static_cast<int>(trap.state)]) + "\"";
  }
  return "{\"screenMode\":" + std::to_string(m.display.mode) +
         ",\"textRow\":" + std::to_string(m.display.textRow) +
         ",\"textColumn\":" + std::to_string(m.display.textColumn) + ",\"traps\":[" + traps +
         "],\"beeps\":" + std::to_string(m.beeps) +
         ",\"printerBytes\":" + std::to_string(m.printer.bytesSent) + "}";
}
