// Whole-program sessions of the modification menu (F1): the pivot and the rectangle marked one
// Enter or F1 at a time, Esc abandoning the marks, the answers that name no option, the switch of
// the confirmation, the mark point that the pivot leaves behind, and F2, which does nothing.
#include <gtest/gtest.h>

#include <string>

#include "mods_session.h"
#include "session/state_snapshot.h"

namespace {

// Each row is a session of its own. The pivot is marked where the cursor stands, then the two
// corners, and pendingMark goes 1, 2, 0. Offsets count from the pivot at (100, 100), so the
// expected rectangle follows from the row alone.
TEST(ModsMarks, EachStageTakesItsPointByF1OrByEnter) {
  struct Case {
    const char* first;
    const char* second;
    int firstX, firstY, farX, farY;  // relative to the pivot
  };
  const Case cases[] = {
      {"{Enter}", "{Enter}", -5, -4, 12, 9},
      {"{F1}", "{F1}", -5, -4, 12, 9},
      {"{F1}", "{Enter}", 7, 5, -15, -11},  // the far corner above and left of the first
      {"{Enter}", "{F1}", 7, -4, -3, 6},
  };
  for (const Case& c : cases) {
    const std::string stages = std::string(c.first) + " then " + c.second;
    ModsSession session;
    ProgramRun& run = session.run;
    run.more("{F1} r");
    // A reference to the live state: the expectations further down read what each later run.more
    // left there.
    const SessionState& s = run.state();
    EXPECT_EQ(s.mods.pendingMark, 1) << stages;
    EXPECT_EQ(s.activeFunction, ActiveFunction::mods);
    EXPECT_EQ(s.mods.pivotX, 100);
    EXPECT_EQ(s.mods.pivotY, 100);
    EXPECT_EQ(s.markX, 100) << "the pivot is the mark point";
    EXPECT_EQ(s.markY, 100);
    EXPECT_EQ(session.row25(), "Center marked: Enter at corner");

    // moves ends every key with a blank, so the stage's key can follow directly: (-5, -4) with
    // Enter gives "{Left*5} {Up*4} {Enter}".
    run.more(moves(c.firstX, c.firstY) + c.first);
    EXPECT_EQ(s.mods.pendingMark, 2) << stages;
    EXPECT_EQ(s.cursorAction, CursorAction::rubberBox);
    EXPECT_EQ(s.anchorX, 100 + c.firstX);
    EXPECT_EQ(session.row25(), "Move to 2nd corner, Enter");

    // The cursor now stands on the first corner, so the keys take the difference of the two
    // offsets. In the third row that is -15 - 7 = -22, typed as "{Left*22}".
    run.more(moves(c.farX - c.firstX, c.farY - c.firstY) + c.second);
    EXPECT_EQ(s.mods.pendingMark, 0) << stages;
    // The second mark puts the corners in order, whichever was marked first. Corners (107, 105)
    // and (85, 89) must end as anchor (85, 89) and far corner (107, 105).
    EXPECT_EQ(s.anchorX, 100 + std::min(c.firstX, c.farX)) << stages;
    EXPECT_EQ(s.anchorY, 100 + std::min(c.firstY, c.farY)) << stages;
    EXPECT_EQ(s.farCornerX, 100 + std::max(c.firstX, c.farX)) << stages;
    EXPECT_EQ(s.farCornerY, 100 + std::max(c.firstY, c.farY)) << stages;
    EXPECT_EQ(session.row25(), "Remove old position?") << stages;
  }
}

TEST(ModsAnswers, AltRAndAltZTakeAllColoursAndOtherAnswersShowTheLineAgain) {
  struct Case {
    const char* answer;
    // A std::string and not a C string, because the option kept for Alt-X begins with a NUL byte.
    std::string option;  // as the menu keeps it
    int pendingMark, allColours;
  };
  const Case cases[] = {
      {"{Alt-R}", "r", 1, 1},
      {"{Alt-Z}", "z", 1, 1},
      {"z", "z", 1, 0},
      {"{Alt-X}", std::string("\0-", 2), 0, 0},  // code 45: no option
      {"x", "x", 0, 0},
      {"a", "a", 0, 0},  // no figure turned yet
  };
  for (const Case& c : cases) {
    ModsSession session;
    session.run.more(std::string("{F1} ") + c.answer);
    const SessionState& s = session.run.state();
    EXPECT_EQ(s.mods.modsOption, c.option) << c.answer;
    EXPECT_EQ(s.mods.pendingMark, c.pendingMark) << c.answer;
    EXPECT_EQ(s.mods.allColours, c.allColours) << c.answer;
    EXPECT_EQ(s.activeFunction, ActiveFunction::mods) << c.answer;
    // An answer that marks no pivot must leave F1 waiting on its option line; x and a are kept as
    // the option all the same.
    if (c.pendingMark == 0) {
      EXPECT_EQ(session.row25().substr(0, 5), "MODS:") << c.answer << ": the option line again";
    }
  }
}

// Cursor right walks the shipped menu: each option, then the S, C and A forms its entry offers.
TEST(ModsAnswers, TheOptionLineOffersEveryFormOfTheShippedMenu) {
  struct Case {
    // Presses of cursor right before Enter, counted from the option line as F1 first shows it.
    int rights;
    std::string option;
    int pendingMark, allColours;
    const char* row25;
  };
  const Case cases[] = {
      {1, "r", 1, 0, "Center marked: Enter at corner"},
      {3, "\x12", 0, 0, "Correct(y/n)?"},  // Ctrl-R: the quarter turn
      {4, "r", 1, 1, "Center marked: Enter at corner"},
      {6, "z", 1, 0, "Center marked: Enter at corner"},
      {8, "z", 1, 1, "Center marked: Enter at corner"},
      {14, "c", 0, 0, "CURSOR MODE     Page 1"},
  };
  for (const Case& c : cases) {
    ModsSession session;
    session.run.more("{F1} {Right*" + std::to_string(c.rights) + "} {Enter}");
    const SessionState& s = session.run.state();
    EXPECT_EQ(s.mods.modsOption, c.option) << c.rights;
    EXPECT_EQ(s.mods.pendingMark, c.pendingMark) << c.rights;
    EXPECT_EQ(s.mods.allColours, c.allColours) << c.rights;
    // Only as many characters as the row expects are compared, since row 25 may hold more text
    // behind them.
    EXPECT_EQ(session.row25().substr(0, std::string(c.row25).size()), c.row25) << c.rights;
  }
}

TEST(ModsMarks, EscAbandonsTheMarksAtEveryStage) {
  // Esc after the pivot, after the first corner, and with the cursor already moved away from that
  // corner.
  for (const char* marking : {"{F1} r", "{F1} r {Enter}", "{F1} z {Left*3} {F1} {Right*5}"}) {
    ModsSession session;
    ProgramRun& run = session.run;
    run.more(marking);
    // Enter comes last because it takes a point at a marking stage; here it must find no stage to
    // continue.
    run.more("{Esc} x {Enter}");
    const SessionState& s = run.state();
    EXPECT_EQ(s.mods.pendingMark, 0) << marking;
    EXPECT_EQ(s.activeFunction, ActiveFunction::none) << marking;
    EXPECT_EQ(s.cursorAction, CursorAction::none) << marking;
    EXPECT_EQ(session.row25().substr(0, 11), "CURSOR MODE") << marking << ": Enter continues nothing";
    // While marking, F1 would take a point. The option line proves that the marks are really gone.
    run.more("{F1}");
    EXPECT_EQ(session.row25().substr(0, 5), "MODS:") << marking;
  }
}

TEST(ModsAnswers, CSwitchesTheConfirmationAndTwiceLeavesItAsItWas) {
  ModsSession session;
  ProgramRun& run = session.run;
  run.more("{F1} c");
  EXPECT_EQ(run.state().confirmMode, "d");
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::mods) << "F1 still waits";
  EXPECT_EQ(session.row25().substr(0, 11), "CURSOR MODE");
  // The function still waits after the first switch, so Enter brings its option line back for the
  // second c.
  run.more("{Enter} c");
  EXPECT_EQ(run.state().confirmMode, "c");
  EXPECT_EQ(session.row25().substr(0, 11), "CURSOR MODE");
}

// Scaling asks nothing between its drawing and "Correct(y/n)?", so "y" there is typed at once.
TEST(ModsMarks, ThePivotStaysTheMarkPointAfterTheOperation) {
  ModsSession session({{104, 103, 1}});
  ProgramRun& run = session.run;
  // The cursor is left on the far corner at 106, so 20 steps right give the 126 expected below.
  run.more(markedFigure("z", 0, 0, 6, 6) + "2{Enter} y {Right*20} {Down*7}");
  EXPECT_EQ(run.state().cursorX, 126);
  run.more("M");
  EXPECT_EQ(run.state().cursorX, 100);
  EXPECT_EQ(run.state().cursorY, 100);
  // The factor 2 halves the offset (4, 3) to (2, 1.5), which lands on (102, 102). Comparing the
  // whole set also proves that the old pixel at (104, 103) is gone.
  EXPECT_EQ(session.drawing(), (Pixels{{100, 100, 3}, {100, 101, 3}, {102, 102, 1}}))
      << "the cursor image at the pivot, and the scaled pixel";
}

TEST(ModsAnswers, WithoutConfirmationTheResultIsKeptAtOnce) {
  ModsSession session({{104, 100, 1}});
  ProgramRun& run = session.run;
  // The rectangle is one row high, from (100, 100) to (106, 100), and holds just the pixel at
  // offset 4, which moves to offset 2.
  run.more("{F1} c " + markedFigure("z", 0, 0, 6, 0) + "2{Enter}");
  EXPECT_EQ(session.row25().substr(0, 11), "CURSOR MODE");
  // The pixels are read after R, so that they tell a result kept with the page from one that was
  // merely drawn.
  run.more("R");
  EXPECT_EQ(getPixel(run.machine(), 102, 100), 1) << "the scaled figure was saved with the page";
  EXPECT_EQ(getPixel(run.machine(), 104, 100), 0);
}

TEST(FunctionKeys, F2DoesNothingInCursorModeNorWhileMarking) {
  for (const char* before : {"", "{F1} r", "{F1} r {Enter}"}) {
    ModsSession session({{20, 20, 2}});
    ProgramRun& run = session.run;
    if (*before != '\0') run.more(before);
    const std::string state = sessionStateJson(*run.program);
    // A copy, not a reference, or the comparison after F2 would hold the memory against itself.
    const auto memory = run.machine().display.memory;
    run.more("{F2}");
    EXPECT_EQ(sessionStateJson(*run.program), state) << before;
    EXPECT_TRUE(run.machine().display.memory == memory) << before;
  }
}

}  // namespace
