// Whole-program sessions of the text function (F6): where a typed line lands on the text grid,
// the refusal at the right edge, "Correct(y/n)?" keeping or taking away the text, and the typing
// that no function key or cursor key interrupts.
#include <gtest/gtest.h>

#include <string>

#include "scenario.h"

namespace {

struct Session {
  const char* modeLetter;
  int mode;
};

constexpr Session lowResolution{"\"m\"", 1};
constexpr Session highResolution{"\"h\"", 2};

// A screen ratio of 1 makes every cursor step one row; "C" jumps to (0, 0), and a step left from
// column 0 or up from row 0 wraps to the far edge.
void prepare(const Scenario& scenario, const Session& session) {
  scenario.setDefault(1, session.modeLetter);
  scenario.setDefault(6, "1");
}

// Rows 0..191 of a screen dump, the drawing without the prompt line.
std::string drawingRows(const std::string& dump) {
  return dump.substr(0, 96 * 80) + dump.substr(8192, 96 * 80);
}

std::string promptArea(const Scenario& scenario, const Session& session, const std::string& file) {
  const std::string row = scenario.textRows(file)[24];
  const size_t column = session.mode == 1 ? 0 : 39;
  return column < row.size() ? row.substr(column) : "";
}

TEST(TextCells, TheTextStandsInTheCellOfTheCursorPosition) {
  struct CellCase {
    Session session;
    const char* walk;
    int x, y, row, column;
  };
  const CellCase cases[] = {
      {lowResolution, "C", 0, 0, 1, 3},
      {lowResolution, "{Right*10}", 160, 100, 13, 22},
      {lowResolution, "C {Up} {Left*11}", 308, 191, 23, 40},
      // 65 x 0.1230769 is just below 8: the factor is a little less than 8/65
      {lowResolution, "C {Right*65} {Down*25}", 65, 25, 4, 10},
      {highResolution, "C {Left*6}", 633, 0, 1, 80},
      {highResolution, "C {Up}", 0, 191, 23, 3},
  };
  for (const CellCase& c : cases) {
    Scenario scenario;
    prepare(scenario, c.session);
    ASSERT_EQ(scenario.run(std::string("n ") + c.walk +
                           " {state at.json} {F6} t W{Enter} {text typed.txt}")
                  .status,
              0)
        << c.walk;
    ASSERT_EQ(stateInteger(scenario, "at.json", "cursorX"), c.x) << c.walk;
    ASSERT_EQ(stateInteger(scenario, "at.json", "cursorY"), c.y) << c.walk;
    const auto rows = scenario.textRows("typed.txt");
    for (int row = 1; row <= 24; ++row) {
      const size_t at = rows[row - 1].find('W');
      if (row == c.row) EXPECT_EQ(at, static_cast<size_t>(c.column - 1)) << c.walk;
      else EXPECT_EQ(at, std::string::npos) << c.walk << ": row " << row;
    }
  }
}

TEST(TextCells, AtTheLastColumnTheLineGoesOnInTheNextRow) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  ASSERT_EQ(scenario.run("n C {Up} {Left*11} {F6} t WX{Enter} {text typed.txt}").status, 0);
  const auto rows = scenario.textRows("typed.txt");
  EXPECT_EQ(rows[22].find('W'), 39u);
  EXPECT_EQ(rows[23].find('X'), 0u);
}

// Column 41 (81 in the 640-pixel mode) does not exist: the text function beeps and stops before
// it reads anything, so the keys that follow are commands again.
TEST(TextRefusal, PastTheLastColumnTheFunctionBeepsAndStops) {
  struct RefusalCase {
    Session session;
    const char* walk;
    int x;
  };
  const RefusalCase cases[] = {
      {lowResolution, "C {Left*10}", 309},
      {highResolution, "C {Left*5}", 634},
  };
  for (const RefusalCase& c : cases) {
    Scenario scenario;
    prepare(scenario, c.session);
    ASSERT_EQ(scenario.run(std::string("n ") + c.walk +
                           " {dump before.bin} {F6} t {state refused.json} {text refused.txt} "
                           "{dump refused.bin} m {state after.json}")
                  .status,
              0)
        << c.x;
    const std::string refused = scenario.state("refused.json");
    EXPECT_EQ(stateNumber(refused, "cursorX"), c.x);
    EXPECT_EQ(stateNumber(refused, "beeps"), 1) << c.x;
    EXPECT_EQ(stateNumber(refused, "activeFunction"), 0) << c.x;
    EXPECT_EQ(machineTraps(refused).find("off"), std::string::npos) << "the loop polls again";
    EXPECT_EQ(promptArea(scenario, c.session, "refused.txt").substr(0, 22),
              "CURSOR MODE     Page 1")
        << c.x;
    EXPECT_TRUE(drawingRows(scenario.read("refused.bin")) ==
                drawingRows(scenario.read("before.bin")))
        << "the drawing and the cursor are as they were, mode " << c.session.mode;
    EXPECT_EQ(stateInteger(scenario, "after.json", "markX"), c.x) << "m was a command, not text";
  }
}

TEST(TextConfirm, NTakesTheTextAwayAndYKeepsIt) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  // "AB" is drawn and accepted first, in row 13; the second text goes into row 15
  ASSERT_EQ(scenario.run("n {F6} t AB{Enter} y {Down*20} {dump before.bin} "
                         "{F6} t CD{Enter} {text asked.txt} n {dump refused.bin} "
                         "{F6} t EF{Enter} y R {text kept.txt} {state kept.json}")
                .status,
            0);
  const auto asked = scenario.textRows("asked.txt");
  EXPECT_EQ(asked[14].substr(20, 2), "CD");
  EXPECT_EQ(asked[24], "Correct(y/n)?");
  EXPECT_TRUE(drawingRows(scenario.read("refused.bin")) == drawingRows(scenario.read("before.bin")))
      << "n leaves the drawing exactly as before";
  const auto kept = scenario.textRows("kept.txt");
  EXPECT_EQ(kept[12].substr(20, 2), "AB");
  EXPECT_EQ(kept[14].substr(20, 2), "EF") << "the page restored shows the accepted text";
  EXPECT_EQ(stateInteger(scenario, "kept.json", "activeFunction"), 0);
}

// While the line is typed every key event is off: function keys and cursor keys are only keys of
// the line editor, which passes over them, and none of them acts later either.
TEST(TextTyping, NoFunctionKeyOrCursorKeyInterruptsTheTyping) {
  for (const Session& session : {lowResolution, highResolution}) {
    Scenario scenario;
    prepare(scenario, session);
    ASSERT_EQ(scenario.run("n {F6} t {text prompt.txt} A {state typing.json} "
                           "{F7} {F8} {F6} {F1} {Right} {Down} {Left} {Up} B{Enter} "
                           "{text asked.txt} {state asked.json} y {text after.txt} "
                           "{state after.json}")
                  .status,
              0)
        << session.mode;
    EXPECT_EQ(promptArea(scenario, session, "prompt.txt"), "Enter text on drawing  <return>");
    EXPECT_EQ(machineTraps(scenario.state("typing.json")),
              "[\"off\",\"off\",\"off\",\"off\",\"off\",\"off\",\"off\",\"off\",\"off\",\"off\","
              "\"off\",\"off\",\"off\",\"off\"]");
    const int column = session.mode == 1 ? 21 : 39;
    EXPECT_EQ(scenario.textRows("asked.txt")[12].substr(column - 1, 3), "AB") << session.mode;
    EXPECT_EQ(promptArea(scenario, session, "asked.txt"), "Correct(y/n)?") << session.mode;
    const std::string asked = scenario.state("asked.json");
    EXPECT_EQ(stateNumber(asked, "currentColour"), 1) << "F8 did not change the colour";
    EXPECT_EQ(stateNumber(asked, "cursorX"), session.mode == 1 ? 150 : 300);
    EXPECT_EQ(stateNumber(asked, "cursorY"), 100);
    EXPECT_EQ(promptArea(scenario, session, "after.txt").substr(0, 22), "CURSOR MODE     Page 1")
        << "no function started after the typing, mode " << session.mode;
    EXPECT_EQ(stateInteger(scenario, "after.json", "activeFunction"), 0);
  }
}

TEST(TextMenu, TheOptionLineOffersTAndShowsItselfAgainForAnyOtherAnswer) {
  Scenario scenario;
  prepare(scenario, lowResolution);
  ASSERT_EQ(scenario.run("n {F6} {text line.txt} {Right} {text option.txt} {Left} x "
                         "{state other.json} {text other.txt} {Right}{Enter} {text chosen.txt}")
                .status,
            0);
  const std::string line = scenario.textRows("line.txt")[24];
  EXPECT_EQ(line.substr(0, 6), "TEXT:t");
  EXPECT_EQ(line.substr(24), "F6 h for help");
  EXPECT_EQ(scenario.textRows("option.txt")[24].substr(24), "t type text");
  EXPECT_EQ(stateText(scenario.state("other.json"), "textOption"), "x");
  EXPECT_EQ(stateInteger(scenario, "other.json", "activeFunction"), 6);
  EXPECT_EQ(scenario.textRows("other.txt")[24].substr(0, 6), "TEXT:t");
  EXPECT_EQ(scenario.textRows("chosen.txt")[24], "Enter text on drawing  <return>")
      << "Enter on the option answers t";
}

}  // namespace
