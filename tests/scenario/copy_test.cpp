// Whole-program sessions of the copy function (F7): marking and capturing a rectangle as a copy,
// a cut or an erase only, copying again, and putting the held block down once, attached to the
// cursor or as a stamp, in the four combine modes. The drawing is text typed with F6; what the
// user sees is judged by comparing areas of the video memory with the drawing they came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenario.h"

namespace {

// --- pictures: areas of a screen dump, and what the combine modes make of them ---

struct Area {
  int x, y, width, height;
};

struct Picture {
  Area area;
  std::vector<int> pixels;  // row by row

  int& at(int x, int y) { return pixels[(y - area.y) * area.width + (x - area.x)]; }
  int at(int x, int y) const { return pixels[(y - area.y) * area.width + (x - area.x)]; }
};

Picture pictureOf(const std::string& dump, int mode, Area area) {
  Picture picture{area, {}};
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x)
      picture.pixels.push_back(dumpPixel(dump, mode, x, y));
  return picture;
}

enum class Combine { Xor, Or, And, Pset };

int combine(int screen, int block, Combine mode) {
  switch (mode) {
    case Combine::Xor: return screen ^ block;
    case Combine::Or: return screen | block;
    case Combine::And: return screen & block;
    case Combine::Pset: return block;
  }
  return screen;
}

// Draws the first `columns` columns and `rows` rows of a block into a picture with its top-left
// corner at (x, y), as the program draws it on the screen.
void putPart(Picture& target, const Picture& block, int x, int y, Combine mode, int columns,
             int rows) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      int& pixel = target.at(x + c, y + r);
      pixel = combine(pixel, block.at(block.area.x + c, block.area.y + r), mode);
    }
}

void put(Picture& target, const Picture& block, int x, int y, Combine mode) {
  putPart(target, block, x, y, mode, block.area.width, block.area.height);
}

void clear(Picture& target, Area area) {
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) target.at(x, y) = 0;
}

testing::AssertionResult samePixels(const Picture& actual, const Picture& expected) {
  for (int y = expected.area.y; y < expected.area.y + expected.area.height; ++y)
    for (int x = expected.area.x; x < expected.area.x + expected.area.width; ++x)
      if (actual.at(x, y) != expected.at(x, y))
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                           << actual.at(x, y) << ", expected "
                                           << expected.at(x, y);
  return testing::AssertionSuccess();
}

int litPixels(const Picture& picture) {
  int lit = 0;
  for (const int pixel : picture.pixels) lit += pixel != 0;
  return lit;
}

// --- sessions ---

// A session's keys, with the cursor followed as they leave it. With speed 1 and a screen ratio
// of 1 every cursor step moves one pixel across or one row down, so the keys can walk the cursor
// to any pixel.
struct Cursor {
  int x, y;
};

std::string pressed(const char* key, int times) {
  return times > 0 ? "{" + std::string(key) + "*" + std::to_string(times) + "} " : "";
}

struct Keys {
  Cursor cursor;
  std::string text;

  Keys& press(const std::string& keys) {
    text += keys + " ";
    return *this;
  }
  Keys& walk(int x, int y) {
    text += pressed("Right", x - cursor.x) + pressed("Left", cursor.x - x) +
            pressed("Down", y - cursor.y) + pressed("Up", cursor.y - y);
    cursor = {x, y};
    return *this;
  }
  // Marks the rectangle from `first` to `second` with the answer given and captures it with F7,
  // which leaves the cursor at the rectangle's top-left corner.
  Keys& mark(const std::string& answer, Cursor first, Cursor second) {
    walk(first.x, first.y).press("{F7} " + answer).walk(second.x, second.y).press("{F7}");
    cursor = {std::min(first.x, second.x), std::min(first.y, second.y)};
    return *this;
  }
};

// A scenario in 320-pixel ("m") or 640-pixel ("h") mode with the screen ratio 1.
struct Session {
  const char* modeLetter;
  int mode;
  Cursor start;
};

constexpr Session lowResolution{"\"m\"", 1, {150, 100}};
constexpr Session highResolution{"\"h\"", 2, {300, 100}};

void prepare(const Scenario& scenario, const Session& session) {
  scenario.setDefault(1, session.modeLetter);
  scenario.setDefault(6, "1");
}

// The start-up and a text typed at the start position and accepted: the cells of row 13 from
// column 21 (320-pixel mode, pixels 160.. across) or column 39 (640-pixel mode, pixels 304..),
// pixel rows 96..103. The cursor stays at the start.
Keys typed(const Session& session, const std::string& text) {
  Keys keys{session.start, {}};
  return keys.press("n {F6} t " + text + "{Enter} y");
}

// The area around the "AB" that `typed` draws in 320-pixel mode, clear of the cursor's start.
constexpr Area aroundText{152, 86, 100, 30};

// --- cut, copy and erase only ---

TEST(CopyCut, TheAreaBecomesColourZeroAndNAtTheQuestionKeepsTheBlock) {
  for (const Session& session : {lowResolution, highResolution}) {
    Scenario scenario;
    prepare(scenario, session);
    const int textX = session.mode == 1 ? 160 : 304;
    Keys keys = typed(session, "AB");
    keys.press("{dump drawn.bin}").mark("e", {textX - 2, 94}, {textX + 18, 105});
    keys.press("{dump cut.bin} {text cut.txt} {state cut.json} n {state kept.json}");
    keys.walk(40, 40).press("{F7} a {dump attached.bin}");
    ASSERT_EQ(scenario.run(keys.text).status, 0);

    // from the block's left edge on, clear of the start cursor at x 150 or 300
    const Area around{textX - 2, 86, 40, 30}, block{textX - 2, 94, 21, 12};
    const Picture drawn = pictureOf(scenario.read("drawn.bin"), session.mode, around);
    ASSERT_GT(litPixels(drawn), 0);
    Picture expected = drawn;
    clear(expected, block);
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("cut.bin"), session.mode, around), expected))
        << session.mode;
    EXPECT_EQ(bottomRow(scenario, "cut.txt").substr(session.mode == 1 ? 0 : 39, 13),
              "Correct(y/n)?");
    EXPECT_EQ(stateInteger(scenario, "cut.json", "copyState"), 2);
    EXPECT_EQ(stateInteger(scenario, "cut.json", "capturedWidthBits"), 21 * (3 - session.mode));
    EXPECT_EQ(stateInteger(scenario, "cut.json", "capturedHeight"), 12);
    EXPECT_EQ(stateInteger(scenario, "kept.json", "copyState"), 2) << "n only brings the drawing back";

    // the block still holds the area: attached at (40, 40) it shows the text as it was
    const std::string attached = scenario.read("attached.bin");
    EXPECT_TRUE(samePixels(pictureOf(attached, session.mode, around), drawn)) << session.mode;
    Picture shown = pictureOf(attached, session.mode, {40, 40, 21, 12});
    shown.area = block;
    EXPECT_TRUE(samePixels(shown, pictureOf(scenario.read("drawn.bin"), session.mode, block)))
        << session.mode;
  }
}

TEST(CopyCut, TheCornersMayBeMarkedInAnyOrder) {
  struct CornerCase {
    const char* name;
    Cursor first, second;
  };
  const CornerCase cases[] = {
      {"top-left first", {158, 94}, {178, 105}},
      {"top-right first", {178, 94}, {158, 105}},
      {"bottom-left first", {158, 105}, {178, 94}},
      {"bottom-right first", {178, 105}, {158, 94}},
  };
  for (const CornerCase& c : cases) {
    Scenario scenario;
    prepare(scenario, lowResolution);
    Keys keys = typed(lowResolution, "AB");
    keys.press("{dump drawn.bin}").mark("e", c.first, c.second);
    keys.press("{dump cut.bin} {state s.json}");
    ASSERT_EQ(scenario.run(keys.text).status, 0) << c.name;
    const std::string state = scenario.state("s.json");
    EXPECT_EQ(stateNumber(state, "anchorX"), 158) << c.name;
    EXPECT_EQ(stateNumber(state, "anchorY"), 94) << c.name;
    EXPECT_EQ(stateNumber(state, "farCornerX"), 178) << c.name;
    EXPECT_EQ(stateNumber(state, "farCornerY"), 105) << c.name;
    EXPECT_EQ(stateNumber(state, "cursorX"), 158) << c.name;
    EXPECT_EQ(stateNumber(state, "cursorY"), 94) << c.name;
    EXPECT_EQ(stateNumber(state, "capturedWidthBits"), 42) << c.name;
    EXPECT_EQ(stateNumber(state, "capturedHeight"), 12) << c.name;
    Picture expected = pictureOf(scenario.read("drawn.bin"), 1, aroundText);
    clear(expected, {158, 94, 21, 12});
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("cut.bin"), 1, aroundText), expected)) << c.name;
  }
}

// While a rectangle is marked, Enter and the other function keys F1 to F6 continue the copy
// function as F7 does; F10 never continues a function.
TEST(CopyCut, TheCaptureComesWithF7EnterOrAnotherFunctionKey) {
  struct CaptureCase {
    const char* key;
    int copyState;
  };
  const CaptureCase cases[] = {{"{F7}", 2}, {"{Enter}", 2}, {"{F6}", 2}, {"{F1}", 2}, {"{F10}", 1}};
  for (const CaptureCase& c : cases) {
    Scenario scenario;
    prepare(scenario, lowResolution);
    Keys keys = typed(lowResolution, "AB");
    keys.walk(158, 94).press("{F7} c").walk(178, 105).press(c.key).press("{state s.json}");
    ASSERT_EQ(scenario.run(keys.text).status, 0) << c.key;
    EXPECT_EQ(stateInteger(scenario, "s.json", "copyState"), c.copyState) << c.key;
    EXPECT_EQ(stateInteger(scenario, "s.json", "capturedWidthBits"), c.copyState == 2 ? 42 : 0) << c.key;
  }
}

// The drawing as `drawn` shows it, with the cursor drawn at (x, y) in Xor mode.
Picture withCursorAt(Picture picture, int x, int y) {
  picture.at(x, y) ^= 3;
  picture.at(x, y + 1) ^= 3;
  return picture;
}

TEST(CopyCopy, TheDrawingStaysAndTheCursorComesBackAtTheTopLeftCorner) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  Keys keys = typed(lowResolution, "AB");
  keys.press("{dump drawn.bin}").mark("c", {178, 105}, {158, 94});
  keys.press("{dump copied.bin} {text copied.txt} {state s.json}");
  ASSERT_EQ(scenario.run(keys.text).status, 0);
  const std::string state = scenario.state("s.json");
  EXPECT_EQ(stateNumber(state, "copyState"), 2);
  EXPECT_EQ(stateNumber(state, "savedCopyState"), 2);
  EXPECT_EQ(stateNumber(state, "activeFunction"), 0);
  EXPECT_EQ(stateNumber(state, "capturedWidthBits"), 42);
  EXPECT_EQ(stateText(state, "copyOption"), "n");
  EXPECT_EQ(bottomRow(scenario, "copied.txt").substr(0, 22), "CURSOR MODE     Page 1")
      << "a copy asks no question";
  const Picture drawn = pictureOf(scenario.read("drawn.bin"), 1, aroundText);
  EXPECT_TRUE(samePixels(pictureOf(scenario.read("copied.bin"), 1, aroundText),
                         withCursorAt(drawn, 158, 94)));
}

TEST(CopyCopy, CopyAndSaveWithoutANameShowsTheOptionLineAgainWithTheBlockHeld) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  Keys keys = typed(lowResolution, "AB");
  keys.mark("C", {158, 94}, {178, 105});
  keys.press("{text name.txt} {Enter} {text line.txt} {state s.json}");
  ASSERT_EQ(scenario.run(keys.text).status, 0);
  EXPECT_EQ(bottomRow(scenario, "name.txt"), "FILE NAME?");
  EXPECT_EQ(bottomRow(scenario, "line.txt").substr(0, 18), "COPY:e c o a s r m");
  EXPECT_EQ(stateInteger(scenario, "s.json", "copyState"), 2);
  EXPECT_EQ(stateInteger(scenario, "s.json", "capturedWidthBits"), 42);
}

// Restoring the page between marking and capturing resets copyOption; the marking decides.
TEST(CopyCopy, AMarkedCopyStaysACopyAfterThePageIsRestored) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  Keys keys = typed(lowResolution, "AB");
  keys.press("{dump drawn.bin}").walk(158, 94).press("{F7} c").walk(178, 105);
  keys.press("R {state restored.json} {F7} {dump captured.bin} {text captured.txt} {state s.json}");
  ASSERT_EQ(scenario.run(keys.text).status, 0);
  EXPECT_EQ(stateText(scenario.state("restored.json"), "copyOption"), "n");
  EXPECT_EQ(stateInteger(scenario, "s.json", "capturedWidthBits"), 42);
  EXPECT_EQ(bottomRow(scenario, "captured.txt").substr(0, 22), "CURSOR MODE     Page 1");
  const Picture drawn = pictureOf(scenario.read("drawn.bin"), 1, aroundText);
  EXPECT_TRUE(samePixels(pictureOf(scenario.read("captured.bin"), 1, aroundText),
                         withCursorAt(drawn, 158, 94)))
      << "the area is not cleared";
}

TEST(CopyEraseOnly, ClearsTheAreaAndLeavesTheHeldBlockAndTheCopyStateAsTheyWere) {
  struct EraseCase {
    const char* name;
    std::string before;  // keys from the start position that leave the cursor there
    const char* eraseAnswer;
    int copyState, capturedWidthBits;
  };
  Keys held{lowResolution.start, {}};
  held.mark("c", {166, 98}, {175, 103}).walk(lowResolution.start.x, lowResolution.start.y);
  const EraseCase cases[] = {
      {"no block before", "", "{Alt-E}", 0, 0},
      {"a block held", held.text, "{Right*2}{Enter}", 2, 20},
      {"a block given up with Esc", held.text + "{Esc} x", "{Alt-E}", 0, 20},
  };
  for (const EraseCase& c : cases) {
    Scenario scenario;
    prepare(scenario, lowResolution);
    Keys keys = typed(lowResolution, "AB");
    keys.press(c.before).press("{dump drawn.bin}").mark(c.eraseAnswer, {160, 96}, {171, 103});
    keys.press("{dump erased.bin} {state erased.json} y {state accepted.json}");
    keys.walk(40, 40).press("{F7} {Alt-M} {dump put.bin}");
    ASSERT_EQ(scenario.run(keys.text).status, 0) << c.name;
    Picture expected = pictureOf(scenario.read("drawn.bin"), 1, aroundText);
    clear(expected, {160, 96, 12, 8});
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("erased.bin"), 1, aroundText), expected))
        << c.name;
    EXPECT_EQ(stateInteger(scenario, "erased.json", "copyState"), c.copyState) << c.name;
    EXPECT_EQ(stateInteger(scenario, "accepted.json", "copyState"), c.copyState) << c.name;
    EXPECT_EQ(stateInteger(scenario, "accepted.json", "capturedWidthBits"), c.capturedWidthBits)
        << c.name;
    EXPECT_EQ(stateInteger(scenario, "accepted.json", "cursorX"), 160) << c.name;
    EXPECT_EQ(stateInteger(scenario, "accepted.json", "cursorY"), 96) << c.name;
    if (c.copyState == 0) continue;
    // the block held before is put down unchanged
    Picture put = pictureOf(scenario.read("put.bin"), 1, {40, 40, 10, 6});
    put.area = {166, 98, 10, 6};
    EXPECT_TRUE(samePixels(put, pictureOf(scenario.read("drawn.bin"), 1, put.area))) << c.name;
  }
}

// 291 x 100 pixels need 7 304 bytes, 146 x 100 (right edge 155) 3 704, and 74 x 100 (right edge
// round(82.5) = 83) 1 904, which fits in the 2 202 bytes of the scratch block.
TEST(CopyEraseOnly, ARectangleTooBigIsHalvedFromTheRightWithABeepEachTime) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  Keys keys{{0, 0}, {}};
  keys.press("n C {F6} t {Chr-219*37}{Enter} y {dump drawn.bin}");
  keys.mark("{Alt-E}", {10, 0}, {300, 99}).press("{dump erased.bin} {state s.json}");
  ASSERT_EQ(scenario.run(keys.text).status, 0);
  EXPECT_EQ(stateInteger(scenario, "s.json", "beeps"), 2);
  EXPECT_EQ(stateInteger(scenario, "s.json", "farCornerX"), 83);
  EXPECT_EQ(stateInteger(scenario, "s.json", "copyState"), 0);
  // from x 4 on, clear of the cursor at (0, 0), which the erase takes off the screen
  const Area top{4, 0, 316, 110};
  const Picture drawn = pictureOf(scenario.read("drawn.bin"), 1, top);
  EXPECT_EQ(litPixels(drawn), 37 * 8 * 8) << "37 full cells";
  Picture expected = drawn;
  clear(expected, {10, 0, 74, 100});
  EXPECT_TRUE(samePixels(pictureOf(scenario.read("erased.bin"), 1, top), expected));
}

// A first corner marked at x 638 in the 640-pixel mode lies off the screen once Shift-Tab is back
// in the 320-pixel mode. Halving from 638 towards the left edge at 319 comes to 320, where
// round(319.5) gives 320 again: the rectangle can shrink no further, and the error is answered as
// any other impossible request, after one beep for each of the ten tries. Nothing is erased and the
// copy state is what it was before the marking.
TEST(CopyEraseOnly, AHalvingThatCanShrinkNoFurtherEndsAsAnImpossibleRequest) {
  struct StuckCase {
    const char* name;
    const char* modeLetter;
    const char* keys;
    int copyState;
  };
  const StuckCase cases[] = {
      {"the 320-pixel start", "\"m\"", "n C {Shift-Tab} {Left} {F7} {Alt-E} {Shift-Tab} {Enter}", 0},
      {"the 640-pixel start", "\"h\"", "n C {Left} {F7} {Alt-E} {Shift-Tab} {Enter}", 0},
      {"a loaded figure attached", "\"m\"",
       "n {F7} o dot{Enter} C {Shift-Tab} {Left} {F7} {Alt-E} {Shift-Tab} {Enter}", 3},
      {"the title view", "\"m\"",
       "n {Ctrl-End} U {Ctrl-PgDn*2} C {Shift-Tab} {Left} {F7} {Alt-E} {Shift-Tab} {Enter}", 0},
  };
  for (const StuckCase& c : cases) {
    Scenario scenario;
    scenario.timeLimitSeconds = 10;
    scenario.setDefault(1, c.modeLetter);
    scenario.write("../home/b/dot.fig", " 5 \r\n 6  2  255  0  0  0 \r\n\x1a");
    const RunResult result = scenario.run(std::string(c.keys) + " {state s.json} {text t.txt}");
    EXPECT_EQ(result.status, 0) << c.name << ": " << result.errors;
    if (result.status != 0) continue;
    const std::string state = scenario.state("s.json");
    EXPECT_EQ(stateNumber(state, "beeps"), 10) << c.name;
    EXPECT_EQ(stateNumber(state, "farCornerX"), 320) << c.name;
    EXPECT_EQ(stateNumber(state, "copyState"), c.copyState) << c.name;
    EXPECT_EQ(stateNumber(state, "activeFunction"), 0) << c.name;
    EXPECT_EQ(bottomRow(scenario, "t.txt").substr(0, 16), "CURSOR MODE     ") << c.name;
  }
}

TEST(CopyAgain, CtrlCCapturesOnePixelWiderAndOneRowHigherFromTheCursor) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  Keys keys = typed(lowResolution, "AB");
  keys.press("{dump drawn.bin}").mark("c", {160, 96}, {169, 100}).press("{state first.json}");
  keys.walk(164, 97).press("{F7} {Ctrl-C} {state again.json}");
  keys.walk(40, 40).press("{F7} {Alt-M} {dump put.bin}");
  ASSERT_EQ(scenario.run(keys.text).status, 0);
  EXPECT_EQ(stateInteger(scenario, "first.json", "capturedWidthBits"), 20);
  EXPECT_EQ(stateInteger(scenario, "first.json", "capturedHeight"), 5);
  const std::string again = scenario.state("again.json");
  EXPECT_EQ(stateNumber(again, "capturedWidthBits"), 22);
  EXPECT_EQ(stateNumber(again, "capturedHeight"), 6);
  EXPECT_EQ(stateNumber(again, "anchorX"), 164);
  EXPECT_EQ(stateNumber(again, "anchorY"), 97);
  EXPECT_EQ(stateNumber(again, "farCornerX"), 174);
  EXPECT_EQ(stateNumber(again, "farCornerY"), 102);
  EXPECT_EQ(stateNumber(again, "copyState"), 2);
  // the new block holds the drawing at the cursor, without the cursor image
  Picture put = pictureOf(scenario.read("put.bin"), 1, {40, 40, 11, 6});
  put.area = {164, 97, 11, 6};
  EXPECT_TRUE(samePixels(put, pictureOf(scenario.read("drawn.bin"), 1, put.area)));
}

// --- putting the block down ---

// A 20 x 10 pixel block of the text "AB", held by a copy that leaves the cursor at (160, 96).
constexpr Area textBlock{160, 96, 20, 10};

Keys& holdTextBlock(Keys& keys) { return keys.mark("c", {160, 96}, {179, 105}); }

// Attached 6 pixels to the right of where it came from, the block half covers the text; each
// answer then puts it down over the screen as it shows with the block attached in Xor mode.
TEST(CopyPlace, EachAnswerCombinesTheAttachedBlockWithTheScreen) {
  struct PlaceCase {
    const char* answer;
    Combine mode;
  };
  const PlaceCase cases[] = {
      {"m", Combine::Xor},           {"{Right*16}{Enter}", Combine::Xor},
      {"M", Combine::Or},            {"{Right*17}{Enter}", Combine::Or},
      {"{Ctrl-M}", Combine::And},    {"{Right*18}{Enter}", Combine::And},
      {"{Alt-M}", Combine::Pset},    {"{Right*19}{Enter}", Combine::Pset},
  };
  for (const PlaceCase& c : cases) {
    Scenario scenario;
    prepare(scenario, lowResolution);
    Keys keys = typed(lowResolution, "AB");
    holdTextBlock(keys.press("{dump drawn.bin}"));
    keys.walk(166, 96).press("{F7} a {dump attached.bin} {F7}").press(c.answer);
    keys.press("{dump put.bin} {text put.txt} {state put.json} y R {dump kept.bin}");
    ASSERT_EQ(scenario.run(keys.text).status, 0) << c.answer;

    const std::string drawnDump = scenario.read("drawn.bin");
    const Picture block = pictureOf(drawnDump, 1, textBlock);
    Picture expected = pictureOf(drawnDump, 1, aroundText);
    put(expected, block, 166, 96, Combine::Xor);
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("attached.bin"), 1, aroundText), expected))
        << c.answer;
    put(expected, block, 166, 96, c.mode);
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("put.bin"), 1, aroundText), expected))
        << c.answer;
    EXPECT_EQ(bottomRow(scenario, "put.txt"), "Correct(y/n)?") << c.answer;
    EXPECT_EQ(stateInteger(scenario, "put.json", "copyState"), 2) << c.answer;
    EXPECT_EQ(stateInteger(scenario, "put.json", "cursorHidden"), 0) << c.answer;
    // accepted, the result is the drawing: restoring the page shows it, and the cursor
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("kept.bin"), 1, aroundText),
                           withCursorAt(expected, 166, 96)))
        << c.answer;
  }
}

// At the right edge only the columns up to 318 (640-pixel mode: 637) are drawn, as the top-left
// part of the block; the block keeps its size for every later move and put.
TEST(CopyAttach, AtTheRightEdgeOnlyWhatFitsIsShownAndTheBlockKeepsItsSize) {
  struct EdgeCase {
    Session session;
    int textX, edgeX, visibleColumns;
  };
  const EdgeCase cases[] = {
      {lowResolution, 160, 310, 9},
      {highResolution, 304, 630, 8},
  };
  for (const EdgeCase& c : cases) {
    Scenario scenario;
    prepare(scenario, c.session);
    const int mode = c.session.mode;
    Keys keys = typed(c.session, "AB");
    keys.press("{dump drawn.bin}").mark("c", {c.textX, 96}, {c.textX + 19, 105});
    keys.press("{F7} a").walk(c.edgeX, 96).press("{dump edge.bin} {state edge.json}");
    keys.walk(c.edgeX - 20, 96).press("{dump back.bin}");
    keys.walk(c.edgeX, 96).press("R").walk(c.edgeX - 20, 96).press("{F7} a {dump again.bin}");
    keys.walk(c.edgeX, 96).press("R {F7} r {state repeat.json}");
    ASSERT_EQ(scenario.run(keys.text).status, 0) << mode;

    const std::string drawnDump = scenario.read("drawn.bin");
    const Picture block = pictureOf(drawnDump, mode, {c.textX, 96, 20, 10});
    ASSERT_GT(litPixels(block), 0);
    // from the text to the right edge of the screen, clear of the start cursor
    const Area right{c.textX - 2, 90, 320 * mode - c.textX + 2, 20};
    const Picture drawn = pictureOf(drawnDump, mode, right);
    Picture expected = drawn;
    putPart(expected, block, c.edgeX, 96, Combine::Xor, c.visibleColumns, 10);
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("edge.bin"), mode, right), expected)) << mode;
    EXPECT_EQ(stateInteger(scenario, "edge.json", "copyState"), 3);
    EXPECT_EQ(stateInteger(scenario, "edge.json", "cursorAction"), 7);
    EXPECT_EQ(stateInteger(scenario, "edge.json", "capturedWidthBits"), 20 * (3 - mode));

    expected = drawn;
    put(expected, block, c.edgeX - 20, 96, Combine::Xor);
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("back.bin"), mode, right), expected))
        << "moving back shows all of it again, mode " << mode;
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("again.bin"), mode, right), expected))
        << "attaching again after a fit puts the whole block, mode " << mode;
    EXPECT_EQ(stateInteger(scenario, "repeat.json", "stepX"), 20) << "a repeat steps by the whole block";
    EXPECT_EQ(stateInteger(scenario, "repeat.json", "stepY"), 10);
  }
}

// "n" on the option line restores the page, which takes the attached block off the screen and
// ends the dragging; the block stays held, and F7 offers it again.
TEST(CopyAttach, NOnTheOptionLineEndsTheDraggingAndKeepsTheBlock) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  Keys keys = typed(lowResolution, "AB");
  holdTextBlock(keys.press("{dump drawn.bin}"));
  keys.walk(40, 40).press("{F7} a {F7} n {dump dropped.bin} {state dropped.json}");
  keys.walk(60, 50).press("{dump moved.bin} {F7} a {dump again.bin}");
  ASSERT_EQ(scenario.run(keys.text).status, 0);
  EXPECT_EQ(stateInteger(scenario, "dropped.json", "copyState"), 3);
  EXPECT_EQ(stateInteger(scenario, "dropped.json", "cursorAction"), 0);
  const std::string drawnDump = scenario.read("drawn.bin");
  const Area left{30, 30, 60, 40};
  const Picture empty = pictureOf(drawnDump, 1, left);
  ASSERT_EQ(litPixels(empty), 0);
  EXPECT_TRUE(samePixels(pictureOf(scenario.read("dropped.bin"), 1, left),
                         withCursorAt(empty, 40, 40)));
  EXPECT_TRUE(samePixels(pictureOf(scenario.read("moved.bin"), 1, left),
                         withCursorAt(empty, 60, 50)))
      << "a cursor move only moves the cursor";
  Picture expected = empty;
  put(expected, pictureOf(drawnDump, 1, textBlock), 60, 50, Combine::Xor);
  EXPECT_TRUE(samePixels(pictureOf(scenario.read("again.bin"), 1, left), expected));
}

// At row 187 only the block's first 192 - 187 = 5 rows are drawn; its sixth row, the first that
// would fall on the prompt line, holds part of the text.
TEST(CopyAttach, AtTheBottomOnlyTheRowsUpTo191AreShown) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  Keys keys = typed(lowResolution, "AB");
  holdTextBlock(keys.press("{dump drawn.bin}"));
  keys.walk(190, 96).press("{F7} a").walk(190, 187).press("{dump bottom.bin}");
  keys.press("{F7} {Alt-M} {dump placed.bin}");
  ASSERT_EQ(scenario.run(keys.text).status, 0);
  const std::string drawnDump = scenario.read("drawn.bin");
  const Picture block = pictureOf(drawnDump, 1, textBlock);
  const Area bottom{186, 170, 30, 30};
  Picture expected = pictureOf(drawnDump, 1, bottom);
  ASSERT_EQ(litPixels(expected), 0) << "nothing drawn here, the prompt line included";
  putPart(expected, block, 190, 187, Combine::Xor, 20, 5);
  EXPECT_TRUE(samePixels(pictureOf(scenario.read("bottom.bin"), 1, bottom), expected));
  EXPECT_TRUE(samePixels(pictureOf(scenario.read("placed.bin"), 1, bottom), expected))
      << "put down where it stands, it is fitted the same way";
}

// The copy view (page 6) shows the held block whole at the top-left corner, even when it was
// last drawn fitted at the right edge.
TEST(CopyView, ShowsTheWholeHeldBlockAfterAFit) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  Keys keys = typed(lowResolution, "AB");
  holdTextBlock(keys.press("{dump drawn.bin}"));
  keys.press("{F7} a").walk(310, 96).press("R {Ctrl-PgDn*5} {dump view.bin} {state view.json}");
  ASSERT_EQ(scenario.run(keys.text).status, 0);
  EXPECT_EQ(stateText(scenario.state("view.json"), "pageLabel"), " F7");
  const Picture block = pictureOf(scenario.read("drawn.bin"), 1, textBlock);
  const Area corner{0, 0, 40, 20};
  Picture expected{corner, std::vector<int>(corner.width * corner.height, 0)};
  put(expected, block, 0, 0, Combine::Pset);
  EXPECT_TRUE(samePixels(pictureOf(scenario.read("view.bin"), 1, corner), expected));
}

// --- stamps and repeats ---

// The block is copied from the middle of "ABCDEF", stamped first over "BCD" and then one step to
// the right over "DEF", so that each combine mode leaves a different picture.
TEST(CopyStamp, TheFirstCopyIsXorAndTheLaterOnesTakeTheModeOfTheAnswer) {
  struct StampCase {
    const char* answer;
    Combine mode;
  };
  const StampCase cases[] = {
      {"s", Combine::Xor},         {"S", Combine::Or},
      {"{Ctrl-S}", Combine::And},  {"{Alt-S}", Combine::Pset},
      {"{Right*10}{Enter}", Combine::And}, {"{Right*11}{Enter}", Combine::Pset},
      {"r", Combine::Xor},         {"R", Combine::Or},
      {"{Ctrl-R}", Combine::And},  {"{Alt-R}", Combine::Pset},
      {"{Right*13}{Enter}", Combine::Or},  {"{Right*15}{Enter}", Combine::Pset},
  };
  for (const StampCase& c : cases) {
    Scenario scenario;
    prepare(scenario, lowResolution);
    Keys keys = typed(lowResolution, "ABCDEF");
    keys.press("{dump drawn.bin}").mark("c", {164, 96}, {183, 105}).walk(168, 96);
    // a speed of 20 makes the stamp's step as wide as the block; a repeat sets it by itself
    keys.press(std::string(19, '+') + " {F7}").press(c.answer);
    keys.press("{dump first.bin} {state first.json} {Right} {dump second.bin} {state second.json}");
    ASSERT_EQ(scenario.run(keys.text).status, 0) << c.answer;

    const std::string drawnDump = scenario.read("drawn.bin");
    const Area area{152, 86, 80, 30};
    const Picture block = pictureOf(drawnDump, 1, {164, 96, 20, 10});
    Picture expected = pictureOf(drawnDump, 1, area);
    put(expected, block, 168, 96, Combine::Xor);
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("first.bin"), 1, area), expected)) << c.answer;
    put(expected, block, 188, 96, c.mode);
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("second.bin"), 1, area), expected)) << c.answer;
    EXPECT_EQ(stateInteger(scenario, "first.json", "copyState"), 4) << c.answer;
    EXPECT_EQ(stateInteger(scenario, "first.json", "cursorAction"), 6) << c.answer;
    EXPECT_EQ(stateInteger(scenario, "second.json", "cursorX"), 188) << c.answer;
    EXPECT_EQ(stateInteger(scenario, "second.json", "beeps"), 0) << c.answer;
  }
}

TEST(CopyRepeat, TheCursorStepsByTheBlockSoTheCopiesLieEdgeToEdge) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  Keys keys = typed(lowResolution, "AB");
  holdTextBlock(keys.press("{dump drawn.bin}"));
  keys.walk(20, 20).press("{F7} r {state repeat.json} {Right} {Right} {Down}");
  keys.press("{dump copies.bin} {state copies.json}");
  ASSERT_EQ(scenario.run(keys.text).status, 0);
  const std::string repeat = scenario.state("repeat.json");
  EXPECT_EQ(stateNumber(repeat, "stepX"), 20);
  EXPECT_EQ(stateNumber(repeat, "stepY"), 10);
  EXPECT_EQ(stateInteger(scenario, "copies.json", "cursorX"), 60);
  EXPECT_EQ(stateInteger(scenario, "copies.json", "cursorY"), 30);

  const std::string drawnDump = scenario.read("drawn.bin");
  const Picture block = pictureOf(drawnDump, 1, textBlock);
  const Area area{10, 10, 80, 40};
  Picture expected = pictureOf(drawnDump, 1, area);
  ASSERT_EQ(litPixels(expected), 0);
  for (const Cursor at : {Cursor{20, 20}, Cursor{40, 20}, Cursor{60, 20}, Cursor{60, 30}})
    put(expected, block, at.x, at.y, Combine::Xor);
  EXPECT_TRUE(samePixels(pictureOf(scenario.read("copies.bin"), 1, area), expected));
}

// A stamp may reach column 317 (640-pixel mode: 635) and row 190: a step that would take the
// 20 x 10 block further is refused with a beep, and nothing is drawn.
TEST(CopyStamp, AStepPastTheEdgeIsRefusedWithABeep) {
  struct EdgeStepCase {
    Session session;
    Cursor from;
    const char* key;
    Cursor to;
    bool refused;
  };
  const EdgeStepCase cases[] = {
      {lowResolution, {297, 96}, "{Right}", {298, 96}, false},
      {lowResolution, {298, 96}, "{Right}", {298, 96}, true},
      {lowResolution, {160, 180}, "{Down}", {160, 181}, false},
      {lowResolution, {160, 181}, "{Down}", {160, 181}, true},
      {highResolution, {615, 96}, "{Right}", {616, 96}, false},
      {highResolution, {616, 96}, "{Right}", {616, 96}, true},
  };
  for (const EdgeStepCase& c : cases) {
    Scenario scenario;
    prepare(scenario, c.session);
    const int mode = c.session.mode, textX = mode == 1 ? 160 : 304;
    Keys keys = typed(c.session, "AB");
    keys.press("{dump drawn.bin}").mark("c", {textX, 96}, {textX + 19, 105});
    keys.walk(c.from.x, c.from.y).press("{F7} s {dump before.bin}").press(c.key);
    keys.press("{dump after.bin} {state after.json}");
    const std::string label = std::to_string(c.from.x) + "," + std::to_string(c.from.y);
    ASSERT_EQ(scenario.run(keys.text).status, 0) << label;
    const std::string after = scenario.state("after.json");
    EXPECT_EQ(stateNumber(after, "beeps"), c.refused ? 1 : 0) << label;
    EXPECT_EQ(stateNumber(after, "cursorX"), c.to.x) << label;
    EXPECT_EQ(stateNumber(after, "cursorY"), c.to.y) << label;
    const Area area{c.from.x - 4, c.from.y - 4, std::min(28, 320 * mode - (c.from.x - 4)),
                    std::min(18, 192 - (c.from.y - 4))};
    Picture expected = pictureOf(scenario.read("before.bin"), mode, area);
    const Picture block = pictureOf(scenario.read("drawn.bin"), mode, {textX, 96, 20, 10});
    if (!c.refused) put(expected, block, c.to.x, c.to.y, Combine::Xor);
    EXPECT_TRUE(samePixels(pictureOf(scenario.read("after.bin"), mode, area), expected)) << label;
  }
}

// --- the copy state ---

TEST(CopyState, FollowsTheStepsOfTheCopyFunction) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  // a figure file of 6 bits by 2 rows in the text form
  std::ofstream(scenario.home / "b" / "dot.fig", std::ios::binary)
      << " 5 \r\n 6  2  255  0  0  0 \r\n\x1a";
  Keys keys = typed(lowResolution, "AB");
  keys.press("{state start.json} {F7} a {state refused.json} {text refused.txt} {Esc}");
  keys.walk(160, 96).press("{F7} c {state marked.json}").walk(179, 105);
  keys.press("{F7} {state held.json} {F7} a {state attached.json} {F7} s {state stamped.json}");
  keys.press("{F7} m y {state placed.json} {Esc} x {state cancelled.json}");
  keys.press("{F7} o dot{Enter} {state loaded.json}");
  ASSERT_EQ(scenario.run(keys.text).status, 0);
  struct Expected {
    const char* file;
    int copyState, savedCopyState, cursorAction;
  };
  const Expected steps[] = {
      {"start.json", 0, 0, 0},    {"refused.json", 0, 0, 0},  {"marked.json", 1, 0, 1},
      {"held.json", 2, 2, 0},     {"attached.json", 3, 2, 7}, {"stamped.json", 4, 2, 6},
      {"placed.json", 2, 2, 0},   {"cancelled.json", 0, 2, 0}, {"loaded.json", 3, 2, 7},
  };
  for (const Expected& step : steps) {
    EXPECT_EQ(stateInteger(scenario, step.file, "copyState"), step.copyState) << step.file;
    EXPECT_EQ(stateInteger(scenario, step.file, "savedCopyState"), step.savedCopyState) << step.file;
    EXPECT_EQ(stateInteger(scenario, step.file, "cursorAction"), step.cursorAction) << step.file;
  }
  EXPECT_EQ(stateInteger(scenario, "refused.json", "activeFunction"), 7);
  EXPECT_EQ(bottomRow(scenario, "refused.txt").substr(0, 18), "COPY:e c o a s r m")
      << "an answer that needs a block brings the option line back";
  EXPECT_EQ(stateInteger(scenario, "attached.json", "cursorHidden"), 1);
  EXPECT_EQ(stateInteger(scenario, "loaded.json", "capturedWidthBits"), 6);
  EXPECT_EQ(stateInteger(scenario, "loaded.json", "capturedHeight"), 2);
}

}  // namespace
