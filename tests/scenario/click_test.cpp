// A click on the picture ({Click X Y} in a key script) takes the cursor to the pixel with the
// program's own cursor keys: at any speed, in either screen mode, with the speed given back; a
// rubber box and a block attached to the cursor end as the same keys typed would leave them; a
// click while the program is not in cursor mode moves nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/basic_numbers.h"
#include "platform/keyboard.h"
#include "program_run.h"

namespace {

std::string drawing(const ProgramRun& run) {
  const auto& memory = run.program->machine.display.memory;
  return std::string(memory.begin(), memory.end());
}

struct ClickCase {
  const char* what;
  const char* before;  // keys in cursor mode before the click
  int x, y;            // the pixel clicked
  int16_t cursorX, cursorRow;
  float speed;  // after the click, as before it
};

TEST(Click, TakesTheCursorToThePixelAndGivesTheSpeedBack) {
  const ClickCase cases[] = {
      {"speed 1, up and left", "", 20, 10, 20, 10, 1},
      {"speed 1, down and right", "", 300, 180, 300, 180, 1},
      {"speed 8: whole steps, then the rest at 1", "{F9}", 203, 61, 203, 61, 8},
      {"speed 3", "++", 5, 190, 5, 190, 3},
      {"speed 0 moves nothing by itself", "-", 100, 40, 100, 40, 0},
      {"speed -1 moves the other way", "--", 170, 120, 170, 120, -1},
      {"the last column and the status row are beyond the cursor", "", 319, 199, 318, 191, 1},
      {"the 640-pixel screen: half a row a step", "{Shift-Tab}", 601, 3, 601, 3, 1},
      {"the 640-pixel screen at speed 8", "{Shift-Tab} {F9}", 7, 150, 7, 150, 8},
      {"where the cursor is already", "", 150, 100, 150, 100, 1},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    ProgramRun run(scenario);
    run.start(std::string("n ") + c.before);
    run.more("{Click " + std::to_string(c.x) + " " + std::to_string(c.y) + "}");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(run.state().cursorX, c.cursorX);
    EXPECT_EQ(cint(run.state().cursorY), c.cursorRow);
    EXPECT_EQ(run.state().stepX, c.speed);
    EXPECT_TRUE(allTrapsOn(run.machine())) << "the program polls for the next command";
  }
}

// With a screen ratio of 1 a step down is one pixel row, so the keys that go to the same pixel
// are known: the click must leave the screen and the status row just as they do.
struct SameAsKeysCase {
  const char* what;
  const char* before;  // from cursor mode at (150, 100)
  const char* click;
  const char* keys;    // the cursor keys to the same pixel
};

TEST(Click, LeavesTheScreenAsTheCursorKeysDo) {
  const SameAsKeysCase cases[] = {
      {"a rubber box", "{F7} c", "{Click 230 160}", "{Right*80} {Down*60}"},
      {"a rubber box drawn up and left", "{F7} c", "{Click 40 12}", "{Left*110} {Up*88}"},
      {"a block attached to the cursor",
       "{F6} t AB {Enter} y {Up*2} {Left*2} {F7} c {Right*18} {Down*10} {F7} {F7} a",
       "{Click 60 38}", "{Left*88} {Up*60}"},
  };
  for (const SameAsKeysCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario scenario;
    scenario.setDefault(6, "1");
    ProgramRun clicked(scenario), typed(scenario);
    clicked.start(std::string("n ") + c.before);
    typed.start(std::string("n ") + c.before);
    clicked.more(c.click);
    typed.more(c.keys);
    ASSERT_EQ(clicked.status, 0) << clicked.message;
    ASSERT_EQ(typed.status, 0) << typed.message;
    EXPECT_EQ(clicked.state().cursorX, typed.state().cursorX);
    EXPECT_EQ(clicked.state().cursorY, typed.state().cursorY);
    EXPECT_EQ(clicked.state().anchorX, typed.state().anchorX);
    EXPECT_EQ(clicked.state().anchorY, typed.state().anchorY);
    EXPECT_TRUE(drawing(clicked) == drawing(typed)) << "the screens differ";
    EXPECT_EQ(clicked.text(), typed.text());
  }
}

TEST(Click, IsNotTakenOutsideCursorMode) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("n {F7} {Click 10 10} {Esc}");
  EXPECT_EQ(run.state().cursorX, 150);
  EXPECT_EQ(run.state().cursorY, 100);
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::copy) << "the copy menu took no keys";
}

}  // namespace
