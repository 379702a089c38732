// Whole-program sessions of the error trap's way back to the drawing: after a message it restores
// the page on the screen, and on the copy view and the title view that restore must work whatever
// the blocks shown there hold, or the program would end with the drawing lost.
#include <gtest/gtest.h>

#include <string>

#include "scenario.h"

namespace {

// A screen ratio of 0 (typed at "$") makes the next change of speed a division by zero, which the
// trap reports as "Dimension error. Try again." and answers by restoring the page.
const char* const dimensionError = "$ {Enter} + {text message.txt} {Enter}";

struct RestoreCase {
  const char* name;
  const char* modeLetter;
  std::string keys;  // ending with the message on the screen and the key that ends it
};

TEST(TrapRestore, TheMessageEndsWithTheViewRestoredOnEveryPage) {
  const std::string copyView = "n {Ctrl-End} U {Ctrl-PgDn} {F7} e ";
  const std::string titleView = "n {Ctrl-End} U {Ctrl-PgDn*2} {F7} e ";
  const RestoreCase cases[] = {
      {"the copy view with a corner marked and no block", "\"m\"", copyView + dimensionError},
      {"the same in the 640-pixel mode", "\"h\"", copyView + dimensionError},
      {"the copy view, the corner marked from the option line", "\"m\"",
       "J k {Ctrl-PgDn*5} $ {Enter} {F7} {F9} {Right} {Enter} {text message.txt} 1"},
      {"the copy view with a loaded figure", "\"m\"",
       "n {F7} o dot{Enter} {F7} m y {Ctrl-End} U {Ctrl-PgDn} {F7} e " + std::string(dimensionError)},
      {"the title view as it starts", "\"m\"", titleView + dimensionError},
      {"the title view after a tall rectangle was erased", "\"m\"",
       "n C {F7} {Alt-E} {Down*190} {F7} y {Ctrl-End} U {Ctrl-PgDn*2} {F7} e " +
           std::string(dimensionError)},
  };
  for (const RestoreCase& c : cases) {
    Scenario scenario;
    scenario.setDefault(1, c.modeLetter);
    scenario.setDefault(6, "1");
    scenario.write("../home/b/dot.fig", " 5 \r\n 6  2  255  0  0  0 \r\n\x1a");
    const RunResult result = scenario.run(c.keys + " {text end.txt}");
    EXPECT_EQ(result.status, 0) << c.name << ": " << result.errors;
    EXPECT_EQ(result.errors, "") << c.name;
    const std::string message = bottomRow(scenario, "message.txt");
    EXPECT_EQ(message.substr(0, 27), "Dimension error. Try again.") << c.name;
    const std::string end = bottomRow(scenario, "end.txt");
    const size_t promptColumn = c.modeLetter[1] == 'h' ? 40 : 1;
    EXPECT_EQ(end.substr(std::min(end.size(), promptColumn - 1), 11), "CURSOR MODE")
        << c.name << ": the program goes on";
  }
}

TEST(TrapRestore, TheDrawingIsThereAfterTheMessageOnTheCopyView) {
  Scenario scenario;
  scenario.setDefault(6, "1");
  ASSERT_EQ(scenario.run("n {Ctrl-End} {F6} t AB{Enter} y U {Ctrl-PgDn} {F7} e " +
                         std::string(dimensionError) + " {Ctrl-End} {text back.txt}")
                .status,
            0);
  EXPECT_EQ(scenario.textRows("back.txt")[12].substr(20, 2), "AB");
}

// With no block held the copy view is empty: restoring it for a capture there clears the rubber
// box, and the rectangle is captured as on any other page.
TEST(TrapRestore, ACopyOnTheCopyViewWithNoBlockHeldIsCaptured) {
  Scenario scenario;
  scenario.setDefault(6, "1");
  ASSERT_EQ(scenario.run("n {Ctrl-End} U {Ctrl-PgDn} {F7} c {Right*5} {Down*5} {F7} {state s.json}")
                .status,
            0);
  const std::string state = scenario.state("s.json");
  EXPECT_EQ(stateNumber(state, "beeps"), 0);
  EXPECT_EQ(stateNumber(state, "copyState"), 2);
  EXPECT_EQ(stateNumber(state, "capturedWidthBits"), 12);
  EXPECT_EQ(stateNumber(state, "capturedHeight"), 6);
}

}  // namespace
