// Whole-program sessions of turning and scaling from the F1 menu: a turn in steps with and
// without the figure removed, the turn again with "a", the quarter turn of the top-left square,
// Esc between the steps of a long turn, a scaling factor of 0, and the numeric questions, which
// keep to row 25 whatever is typed. The turn looks at the keyboard after each step and drops any
// key but Esc, so a key typed ahead of "Correct(y/n)?" is lost: the sessions type one to spare.
#include <gtest/gtest.h>

#include <string>

#include "mods_session.h"

namespace {

Pixels recoloured(const Pixels& figure, int colour) {
  Pixels result;
  for (const auto& [x, y, old] : figure) result.insert({x, y, colour});
  return result;
}

// An L of colour 1 above and right of the pivot at (100, 100), and a pixel of colour 2 beside it
// in the rectangle, which a turn of colour 1 leaves alone.
const Pixels lShape = {{100, 90, 1}, {100, 91, 1}, {100, 92, 1}, {101, 92, 1}, {104, 95, 1}};
const Pixels other = {{103, 91, 2}};

std::string turnOfL(const char* removeOld, const char* steps, const char* angle) {
  return markedFigure("r", -5, -15, 10, -1) + removeOld + " " + steps + "{Enter} " + angle + "{Enter} ";
}

TEST(RotationSession, FourStepsOfNinetyDegreesDrawFourCopies) {
  struct Case {
    const char* removeOld;
    Pixels lit;
  };
  const Pixels copies = joined({turned(lShape, 100, 100, 1), turned(lShape, 100, 100, 2),
                                turned(lShape, 100, 100, 3), lShape});
  const Case cases[] = {{"n", joined({copies, other})}, {"y", joined({copies, other})}};
  for (const Case& c : cases) {
    ModsSession session(joined({lShape, other}));
    session.run.more(turnOfL(c.removeOld, "4", "90"));
    EXPECT_EQ(session.drawing(), c.lit) << c.removeOld;
    EXPECT_EQ(session.row25(), "Correct(y/n)?");
    EXPECT_EQ(session.run.state().turn.repeatReady, 1);
  }
}

// The corners are marked from the bottom right, so the cursor stands at the top left: taking the
// far corner from it again would leave a rectangle of one pixel.
TEST(RotationSession, AnyKeyButYOrNAsksAgainWhetherToRemoveTheFigure) {
  ModsSession session(lShape);
  session.run.more(markedFigure("r", 10, -1, -5, -15) + "x {Enter} y 0{Enter} 90{Enter}");
  EXPECT_EQ(session.drawing(), Pixels{}) << "no step drawn, the whole figure removed";
  const SessionState& s = session.run.state();
  EXPECT_EQ(s.anchorX, 95) << "the rectangle stays as marked";
  EXPECT_EQ(s.anchorY, 85);
  EXPECT_EQ(s.farCornerX, 110);
  EXPECT_EQ(s.farCornerY, 99);
}

// "a" turns the figure as it was recorded, about the pivot as it stands now, in the current
// colour; "x" is the key to spare after each turn.
TEST(RotationSession, ATurnsTheRecordedFigureAgain) {
  ModsSession session(lShape);
  ProgramRun& run = session.run;
  run.more(turnOfL("y", "1", "90") + "x y");
  run.state().mods.pivotX = 90;
  run.state().currentColour = 2;
  run.more("{F1} a 1{Enter} 180{Enter}");
  EXPECT_EQ(session.drawing(),
            joined({turned(lShape, 100, 100, 1), recoloured(turned(lShape, 90, 100, 2), 2)}));
}

// With a screen ratio of 1 the square is 200 pixels wide and pixel (x, y) goes to (199 - y, x).
TEST(RotationSession, TheQuarterTurnClearsTheScreenAndTurnsTheTopLeftSquare) {
  const Pixels square = {{10, 20, 1}, {30, 5, 3}, {0, 0, 2}};
  const Pixels outside = {{250, 50, 2}};
  ModsSession session(joined({square, outside}));
  session.run.more("{F1} {Ctrl-R}");
  EXPECT_EQ(session.drawing(), (Pixels{{179, 10, 1}, {194, 30, 3}, {199, 0, 2}}));

  ModsSession refused(joined({square, outside}));
  refused.run.more("{F1} {Ctrl-R} x n");
  EXPECT_EQ(refused.drawing(), joined({square, outside, {{100, 100, 3}, {100, 101, 3}}}))
      << "n brings the page back, with the cursor";
}

TEST(RotationSession, EscStopsALongTurnBetweenTwoSteps) {
  ModsSession session(lShape);
  session.run.more(turnOfL("y", "100000", "90") + "{Esc}");
  EXPECT_EQ(session.drawing(), turned(lShape, 100, 100, 1));
  EXPECT_EQ(session.row25(), "Correct(y/n)?");
}

TEST(RotationSession, AScalingFactorOfZeroIsReportedAndTheFigureComesBack) {
  ModsSession session(lShape);
  session.run.more(markedFigure("z", -5, -15, 10, -1) + "0{Enter} {text error.txt} x");
  EXPECT_EQ(session.scenario.textRows("error.txt")[24].substr(0, 27), "Dimension error. Try again.");
  EXPECT_EQ(session.drawing(), joined({lShape, {{110, 99, 3}, {110, 100, 3}}}))
      << "with the cursor at the far corner";
}

// setPixel refuses colour 7 at the first pixel to erase, before anything is erased. The rubber
// box would refuse it too, so the rectangle is the one pixel at the pivot, marked without a move.
TEST(RotationSession, AnEraseColourOutOfRangeEndsTheTurnWithTheFigureInPlace) {
  ModsSession session({{100, 100, 1}});
  session.run.state().eraseColour = 7;
  session.run.more(markedFigure("r", 0, 0, 0, 0) + "y 1{Enter} 90{Enter}");
  EXPECT_EQ(session.row25().substr(0, 11), "CURSOR MODE");
  EXPECT_EQ(session.run.state().activeFunction, ActiveFunction::none);
  EXPECT_EQ(session.drawing(), (Pixels{{100, 100, 1}}));
}

// A wrong answer, or one longer than the row, would scroll the rows above and the drawing with
// them before the operation reads it; every question keeps to row 25 instead.
TEST(RotationSession, NumericQuestionsNeverScrollTheDrawing) {
  struct Case {
    const char* operation;
    const char* answers;
    const char* question;  // the row while the next answer is typed
  };
  const std::string tooLong(45, '1');
  const Case cases[] = {
      {"r", "y x{Enter} {text q.txt} 1{Enter} 90{Enter}", "?Redo from start?"},
      {"r", "y 1{Enter} 9,0{Enter} {text q.txt} 90{Enter}", "?Redo from start?"},
      {"z", "two{Enter} {text q.txt} 1{Enter}", "?Redo from start?"},
      {"z", "1/2{Enter} {text q.txt} 1{Enter}", "?Redo from start?"},
  };
  for (const Case& c : cases) {
    ModsSession session(lShape);
    ProgramRun& run = session.run;
    run.more(markedFigure(c.operation, -5, -15, 10, -1) + c.answers);
    EXPECT_EQ(session.scenario.textRows("q.txt")[24], c.question) << c.answers;
    EXPECT_EQ(run.machine().display.scrolls, 0u) << c.answers;
    const Pixels expected = c.operation == std::string("r") ? turned(lShape, 100, 100, 1) : lShape;
    EXPECT_EQ(session.drawing(), expected) << c.answers;
  }

  ModsSession session(lShape);
  session.run.more(markedFigure("r", -5, -15, 10, -1) + "y " + tooLong + "{Enter} {text q.txt}");
  const std::string row = session.scenario.textRows("q.txt")[24];
  EXPECT_EQ(row, "angle(deg.)?") << "the steps were typed up to the row's end";
  EXPECT_FLOAT_EQ(session.run.state().rotationSteps, 1.11111111e31f);
  EXPECT_EQ(session.run.machine().display.scrolls, 0u);
}

}  // namespace
