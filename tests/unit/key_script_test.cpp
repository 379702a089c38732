// Key scripts: plain characters and named keys, repeats and comments, the errors for names that
// mean nothing, and the snapshots a script takes of the screen, the video memory, the screen text
// and the machine's state at the moment the program next asks for a key.
#include "frontend/key_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include "frontend/screen_picture.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform_error.h"

namespace {

// Parses key scripts and checks the items they give, then plays scripts into a Machine and checks
// the files their snapshots write. The parsing tests mostly go through this function, which spells
// repeats out into single keys and expects no snapshots or clicks. The snapshot tests attach a
// script with feed and then call pollKey or waitKey, since a snapshot is written only when the
// program asks for a key. What the test draws between two such calls is therefore part of the next
// snapshot.
std::vector<std::string> keysOf(std::string_view script) {
  std::vector<std::string> keys;
  for (const ScriptItem& item : parseKeyScript(script)) {
    EXPECT_EQ(item.step, ScriptStep::Key) << item.value;
    keys.insert(keys.end(), item.repeat, item.value);
  }
  return keys;
}

// An extended key is two bytes, a zero and the scan code. The zero is built by count because a
// literal "\0" would convert to an empty string.
std::string extended(uint8_t scanCode) { return std::string(1, '\0') + char(scanCode); }

// Spaces, tabs and line ends only separate keys, and a closing brace with no opening one is an
// ordinary key.
TEST(KeyScriptParse, PlainCharactersAreOneKeyEach) {
  EXPECT_EQ(keysOf("ab c\n\t d,}"), (std::vector<std::string>{"a", "b", "c", "d", ",", "}"}));
  EXPECT_TRUE(keysOf(" \n\n ").empty());
}

TEST(KeyScriptParse, NamedKeysStandForTheirKeyStrings) {
  struct Case {
    const char* name;
    std::string key;
  };
  // Space, LBrace and # have names because the plain characters can mean something else in a
  // script: a separator, the start of a name, or a comment.
  const Case cases[] = {
      {"Enter", "\r"},                {"Esc", "\x1b"},             {"Space", " "},
      {"Tab", "\t"},                  {"Shift-Tab", extended(0x0F)}, {"Backspace", "\b"},
      {"Up", extended(0x48)},         {"Down", extended(0x50)},    {"Left", extended(0x4B)},
      {"Right", extended(0x4D)},      {"Home", extended(0x47)},    {"End", extended(0x4F)},
      {"PgUp", extended(0x49)},       {"PgDn", extended(0x51)},    {"Ins", extended(0x52)},
      {"Del", extended(0x53)},        {"F1", extended(0x3B)},      {"F10", extended(0x44)},
      {"Shift-F1", extended(0x54)},   {"Shift-F10", extended(0x5D)},
      {"Ctrl-Home", extended(0x77)},  {"Ctrl-End", extended(0x75)},
      {"Ctrl-PgUp", extended(0x84)},  {"Ctrl-PgDn", extended(0x76)},
      {"Ctrl-Left", extended(0x73)},  {"Ctrl-Right", extended(0x74)},
      {"Ctrl-A", "\x01"},             {"Ctrl-Z", "\x1a"},          {"Alt-1", extended(0x78)},
      {"Alt-9", extended(0x80)},      {"Alt-0", extended(0x81)},   {"LBrace", "{"},
      {"RBrace", "}"},                {"#", "#"},                  {"Chr-65", "A"},
      {"Chr-0", std::string(1, '\0')}, {"Chr-255", "\xff"},       {"PrtSc", extended(0x37)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keysOf("{" + std::string(c.name) + "}"), std::vector<std::string>{c.key}) << c.name;
}

// The Alt letters give the scan codes of the letter keys, which run along the keyboard's rows.
TEST(KeyScriptParse, AltLettersGiveTheLetterKeysScanCodes) {
  struct KeyRow {
    std::string_view letters;
    uint8_t firstScanCode;
  };
  const KeyRow rows[] = {{"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};
  for (const KeyRow& row : rows)
    for (size_t i = 0; i < row.letters.size(); ++i) {
      // In the second row S has i = 1, so {Alt-S} must give 0x1E + 1 = 0x1F.
      const std::string name = "{Alt-" + std::string(1, row.letters[i]) + "}";
      EXPECT_EQ(keysOf(name), std::vector<std::string>{extended(uint8_t(row.firstScanCode + i))})
          << name;
    }
}

TEST(KeyScriptParse, AStarRepeatsAKey) {
  EXPECT_EQ(keysOf("{Right*20}"), std::vector<std::string>(20, extended(0x4D)));
  EXPECT_EQ(keysOf("a{Chr-66*3}c"), (std::vector<std::string>{"a", "B", "B", "B", "c"}));
}

TEST(KeyScriptParse, AHashFirstOnALineBeginsAComment) {
  struct Case {
    const char* script;
    std::vector<std::string> keys;
  };
  // Only a # in the very first column begins a comment: after a single space it is a key, and so
  // is {#} even at the start of a line.
  const Case cases[] = {
      {"# a comment {Bogus}\nx", {"x"}},
      {"x # y", {"x", "#", "y"}},
      {"x\n #y", {"x", "#", "y"}},
      {"{#}y\n#", {"#", "y"}},
      {"a\n#\n#b\nc", {"a", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.script), c.keys) << c.script;
}

TEST(KeyScriptParse, UnknownNamesAreRefused) {
  // Numbers just past a range are refused (F11, Chr-256), as are repeats that are no number and
  // braces that are never closed.
  const char* scripts[] = {"{Bogus}", "{F0}",     "{F11}",     "{Shift-F11}", "{Ctrl-1}",
                           "{Alt-?}", "{Chr-256}", "{Chr-x}",  "{Right*x}",   "{}",
                           "{Enter",  "ab}{"};
  for (const char* script : scripts)
    EXPECT_THROW(parseKeyScript(script), KeyScriptError) << script;
  try {
    parseKeyScript("a\n# {Bogus}\nb {Bogus}");
    ADD_FAILURE() << "an unknown name goes through";
  } catch (const KeyScriptError& error) {
    EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
  }
}

TEST(KeyScriptParse, SnapshotsNameTheirFiles) {
  const auto items = parseKeyScript("{shot a.png} x {dump  d.bin} {text t.txt}\n{state s.json}");
  struct Expected {
    ScriptStep step;
    const char* value;
  };
  const Expected expected[] = {{ScriptStep::Shot, "a.png"}, {ScriptStep::Key, "x"},
                               {ScriptStep::Dump, "d.bin"}, {ScriptStep::Text, "t.txt"},
                               {ScriptStep::State, "s.json"}};
  // Stops the test on a wrong count, since the loop below indexes expected by the positions in
  // items.
  ASSERT_EQ(items.size(), std::size(expected));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].step, expected[i].step) << i;
    EXPECT_EQ(items[i].value, expected[i].value) << i;
  }
}

TEST(KeyScriptParse, AClickNamesAPixel) {
  // The name is taken in either case, and tabs or several spaces may part the numbers.
  const auto items = parseKeyScript("{Click 12 34} {click\t319  199}");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].step, ScriptStep::Click);
  EXPECT_EQ(items[0].pixel.x, 12);
  EXPECT_EQ(items[0].pixel.y, 34);
  EXPECT_EQ(items[1].pixel.x, 319);
  EXPECT_EQ(items[1].pixel.y, 199);
  // A click needs exactly two whole numbers, neither of them negative.
  for (const char* script : {"{Click}", "{Click 12}", "{Click 1 2 3}", "{Click a b}", "{Click -1 5}", "{Click 1.5 2}"})
    EXPECT_THROW(parseKeyScript(script), KeyScriptError) << script;
}

// --- snapshots ---

class KeyScriptSnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test programs running at the same time out of each
    // other's files.
    folder = std::filesystem::temp_directory_path() /
             ("merigraf-key-script-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void feed(std::string_view keys) {
    script = std::make_shared<KeyScript>();
    script->items = parseKeyScript(keys);
    // Snapshot names in a script are relative to this folder, where contents and exists look for
    // them.
    script->baseFolder = folder;
    attachKeyScript(m, script);
  }

  std::string contents(const std::string& file) const {
    // A file that cannot be opened reads as an empty string, so tests that need the file to exist
    // check its size or content.
    std::ifstream in(folder / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  bool exists(const std::string& file) const { return std::filesystem::exists(folder / file); }

  std::filesystem::path folder;
  std::shared_ptr<KeyScript> script;
  Machine m;
};

TEST_F(KeyScriptSnapshot, IsTakenWhenTheProgramAsksForTheNextKey) {
  setScreenMode(m, 2);
  feed("a {dump d.bin} b");
  EXPECT_EQ(pollKey(m), "a");
  EXPECT_FALSE(exists("d.bin"));
  // Drawn after "a" was taken but before the next poll, so the dump must include it. In mode 2 a
  // pixel is one bit, the leftmost highest, which makes the first byte 0x80.
  setPixel(m, 0, 0, 1);
  EXPECT_EQ(pollKey(m), "b");
  const std::string dump = contents("d.bin");
  ASSERT_EQ(dump.size(), 16384u);
  EXPECT_EQ(dump, std::string(m.display.memory.begin(), m.display.memory.end()));
  EXPECT_EQ(uint8_t(dump[0]), 0x80);
}

// A repeat is played press by press from one item, so that a count of two thousand million keys
// costs no more memory than one key; a snapshot after it waits for its last press.
TEST_F(KeyScriptSnapshot, ARepeatIsPlayedWithoutBeingSpelledOut) {
  feed("{Chr-66*3}{Esc*0}{dump d.bin}c");
  // Three items, not four: a key repeated zero times leaves no item behind.
  ASSERT_EQ(script->items.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(exists("d.bin"));
    EXPECT_EQ(pollKey(m), "B");
  }
  EXPECT_EQ(pollKey(m), "c");
  EXPECT_TRUE(exists("d.bin"));
  EXPECT_THROW(waitKey(m), ProgramEnd);

  feed("{Right*2000000000} x");
  ASSERT_EQ(script->items.size(), 2u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pollKey(m), extended(0x4D));
  // Five presses out of two thousand million leave the list as it was, one item for the repeat and
  // one for x.
  EXPECT_EQ(script->items.size(), 2u);
}

TEST_F(KeyScriptSnapshot, AtTheEndIsTakenBeforeTheWaitEndsTheRun) {
  setScreenMode(m, 1);
  feed("a {text t.txt}");
  EXPECT_EQ(waitKey(m), "a");
  locateText(m, 2, 3);
  printText(m, "hello");
  // No key is left, but the pending snapshot is still written before ProgramEnd is thrown, so it
  // shows the text printed after "a".
  EXPECT_THROW(waitKey(m), ProgramEnd);
  EXPECT_EQ(contents("t.txt"), screenText(m));
  // The empty first row is a bare line end; the second has two spaces before column 3.
  EXPECT_EQ(contents("t.txt").substr(0, 9), "\n  hello\n");
}

TEST_F(KeyScriptSnapshot, TextIsUtf8WithTildesForCellsThatHoldNoText) {
  setScreenMode(m, 1);
  locateText(m, 1, 1);
  printText(m, "\x82\xDB\x01\xF8 x");
  // Six characters fill pixel columns 0 to 47, so this box covers exactly the seventh cell. It
  // must read as a tilde, although the full block printed as 0xDB reads as a character.
  fillBox(m, 48, 0, 55, 7, 1);
  const std::string firstRow = screenText(m).substr(0, screenText(m).find('\n'));
  EXPECT_EQ(firstRow, "\u00E9\u2588\u263A\u00B0 x~");
}

TEST_F(KeyScriptSnapshot, ShotIsThePictureOfTheScreen) {
  struct Case {
    int16_t mode;
    int width;
  };
  const Case cases[] = {{0, 640}, {1, 320}, {2, 640}};
  for (const Case& c : cases) {
    setScreenMode(m, c.mode);
    if (c.mode == 0) printText(m, "A");
    else fillBox(m, 3, 4, 10, 12, 3);
    feed("{shot s.png}");
    // The script holds no key, so the poll returns an empty string, but it still takes the
    // snapshot.
    EXPECT_EQ(pollKey(m), "");
    const Picture picture = readPng(folder / "s.png");
    EXPECT_EQ(picture.width, c.width) << "mode " << c.mode;
    EXPECT_EQ(picture.height, 200) << "mode " << c.mode;
    const Picture expected = renderScreen(m);
    EXPECT_EQ(picture.pixels, expected.pixels) << "mode " << c.mode;
    if (c.mode != 0) {
      // Column 4 of row 5 lies inside the box drawn above. This fixed white value catches a
      // mistake that renderScreen and the snapshot would share.
      EXPECT_EQ(picture.pixels[5 * c.width + 4], 0xFFFFFFu) << "mode " << c.mode;
    }
  }
}

TEST_F(KeyScriptSnapshot, StateHasTheProgramsAndTheMachinesMembers) {
  setScreenMode(m, 1);
  trapKey(m, 1, TrapState::On);
  trapKey(m, 2, TrapState::Stop);
  locateText(m, 3, 5);
  m.beeps = 2;
  feed("{state s.json}");
  // Set after feed but before the poll, which is when it is called. It supplies bare members
  // without braces, to be joined with the machine's own in one object.
  script->programState = [] { return std::string("\"tool\":\"pen\""); };
  EXPECT_EQ(pollKey(m), "");
  const std::string json = contents("s.json");
  ASSERT_FALSE(json.empty());
  EXPECT_EQ(json.front(), '{');
  // All fourteen traps are matched as one array, so their order counts; the other members may
  // stand anywhere in the file.
  std::string traps = "\"traps\":[\"on\",\"stop\"";
  for (int n = 3; n <= 14; ++n) traps += ",\"off\"";
  traps += "]";
  const std::string members[] = {"\"tool\":\"pen\"", "\"machine\":{", "\"screenMode\":1",
                                 "\"textRow\":3",    "\"textColumn\":5", traps,
                                 "\"beeps\":2",      "\"printerBytes\":0"};
  for (const std::string& member : members)
    EXPECT_NE(json.find(member), std::string::npos) << member << " in " << json;
}

}  // namespace
