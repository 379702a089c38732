// The fold and the mirror on a started program: a patterned screen, the marks set as the
// modification menu leaves them, and the answer typed. Every pixel of the screen is compared with
// what the reflection should make of the picture before it: the whole screen for the reflections
// themselves, the drawing area above the question on row 25 for the whole operations.
#include <gtest/gtest.h>

#include <string>

#include "modify/fold_mirror.h"
#include "operation_call.h"
#include "program_run.h"
#include "session/cursor_image.h"

namespace {

struct Point {
  float x, y;
};

// A started program in the given mode ("m" 320 pixels, "h" 640), its cursor image off the screen
// and every pixel patterned.
void startPatterned(ProgramRun& run, const char* modeLetter) {
  run.scenario.setDefault(1, std::string("\"") + modeLetter + "\"");
  run.start("n");
  ASSERT_EQ(run.status, 0) << run.message;
  hideCursor(*run.program);
  drawPattern(run.machine());
}

struct FoldCase {
  const char* what;
  const char* modeLetter;
  const char* answer;
  Point first, second;
  // The slices copied: source = line + j goes to line - j for j from 0 to lastJ (by its sign),
  // over the extent from..to across; for a horizontal fold the slices are rows.
  bool rows;
  int line, lastJ, from, to;
};

Screen folded(const Screen& before, const FoldCase& c) {
  Screen after = before;
  const int dir = c.lastJ < 0 ? -1 : 1;
  for (int j = 0; j * dir <= c.lastJ * dir; j += dir)
    for (int across = c.from; across <= c.to; ++across) {
      if (c.rows) after.at(across, c.line - j) = before.at(across, c.line + j);
      else after.at(c.line - j, across) = before.at(c.line + j, across);
    }
  return after;
}

TEST(Fold, CopiesTheSlicesOnTheSecondPointsSideOntoTheOtherUpToTheScreenEdge) {
  const FoldCase cases[] = {
      {"v from (100,50) to (130,80)", "m", "v", {100, 50}, {130, 80}, false, 100, 30, 50, 80},
      {"v with the second point above and left", "m", "v", {100, 80}, {70, 50}, false, 100, -30,
       50, 80},
      {"v ending when the target column would be -1", "m", "v", {10, 20}, {40, 30}, false, 10, 10,
       20, 30},
      {"v toward the right edge of the 640-pixel mode", "h", "v", {620, 5}, {580, 9}, false, 620,
       -19, 5, 9},
      {"h with the second point above the first", "m", "h", {50, 100}, {80, 70}, true, 100, -30,
       50, 80},
      {"h with the second point left of the first", "m", "h", {80, 100}, {50, 130}, true, 100, 30,
       50, 80},
      {"h ending at row 191", "m", "h", {0, 180}, {319, 150}, true, 180, -11, 0, 319},
      {"h on the fold line alone", "m", "h", {30, 40}, {60, 40}, true, 40, 0, 30, 60},
      {"h in the 640-pixel mode, the second point left and above", "h", "h", {639, 20}, {600, 0},
       true, 20, -20, 600, 639},
  };
  for (const FoldCase& c : cases) {
    Scenario scenario;
    ProgramRun run(scenario);
    startPatterned(run, c.modeLetter);
    SessionState& s = run.state();
    s.anchorX = c.first.x, s.anchorY = c.first.y;
    s.farCornerX = c.second.x, s.farCornerY = c.second.y;
    const Screen before = screenOf(run.machine());
    foldSlices(*run.program, c.answer[0]);
    EXPECT_TRUE(sameScreen(screenOf(run.machine()), folded(before, c))) << c.what;
  }
}

TEST(Fold, AsksAgainUntilTheAnswerIsVOrHAndSaysItIsMirroring) {
  Scenario scenario;
  ProgramRun run(scenario);
  startPatterned(run, "m");
  SessionState& s = run.state();
  s.anchorX = 100, s.anchorY = 50, s.farCornerX = 130, s.farCornerY = 80;
  const Screen before = screenOf(run.machine(), drawingRows);
  EXPECT_EQ(callOperation(*run.program, fold, "x V v"), ResumePoint::confirmResult);
  const FoldCase columns100To130 = {"", "m", "v", {}, {}, false, 100, 30, 50, 80};
  EXPECT_TRUE(sameScreen(screenOf(run.machine(), drawingRows), folded(before, columns100To130)));
  EXPECT_EQ(rowText(run.machine(), 25).substr(0, 14), "Mirroring ... ");
}

Screen mirrored(const Screen& before, char answer) {
  Screen after = before;
  for (int y = 0; y <= 191; ++y)
    for (int x = 0; x < before.width; ++x)
      after.at(x, y) = answer == 'v' ? before.at(before.width - 1 - x, y) : before.at(x, 191 - y);
  return after;
}

// Rows 192 to 199 stay as they are.
TEST(Mirror, TurnsTheDrawingAreaOverAndTwiceGivesItBack) {
  for (const char* modeLetter : {"m", "h"})
    for (const char answer : {'v', 'h'}) {
      const std::string what = std::string(modeLetter) + " " + answer;
      Scenario scenario;
      ProgramRun run(scenario);
      startPatterned(run, modeLetter);
      const Screen before = screenOf(run.machine());
      mirrorSlices(*run.program, answer);
      EXPECT_TRUE(sameScreen(screenOf(run.machine()), mirrored(before, answer))) << what;
      mirrorSlices(*run.program, answer);
      EXPECT_TRUE(sameScreen(screenOf(run.machine()), before)) << what;
    }
}

// The cursor image is taken off before the picture turns over: it never enters the drawing.
TEST(Mirror, TakesTheCursorImageOffFirst) {
  Scenario scenario;
  ProgramRun run(scenario);
  startPatterned(run, "m");
  const Screen before = screenOf(run.machine(), drawingRows);
  showCursor(*run.program);
  EXPECT_EQ(callOperation(*run.program, mirrorScreen, "v"), ResumePoint::confirmResult);
  EXPECT_TRUE(sameScreen(screenOf(run.machine(), drawingRows), mirrored(before, 'v')));
  EXPECT_FALSE(cursorOnScreen(*run.program));
}

TEST(Mirror, AnyOtherAnswerLeavesThePictureAndStillAsksForConfirmation) {
  Scenario scenario;
  ProgramRun run(scenario);
  startPatterned(run, "m");
  const Screen before = screenOf(run.machine(), drawingRows);
  EXPECT_EQ(callOperation(*run.program, mirrorScreen, "V"), ResumePoint::confirmResult);
  EXPECT_TRUE(sameScreen(screenOf(run.machine(), drawingRows), before));
}

// --- through the keys of the modification menu ---

// The patterned drawing kept with "k" and the cursor at (x, y), one pixel a step; returns the
// drawing area.
Screen keepPatternWithCursorAt(ProgramRun& run, int16_t x, float y) {
  startPatterned(run, "m");
  SessionState& s = run.state();
  s.cursorX = s.newCursorX = x;
  s.cursorY = s.newCursorY = y;
  s.stepX = s.stepY = 1;
  const Screen drawing = screenOf(run.machine(), drawingRows);
  run.more("k");
  return drawing;
}

// The drawing area as the user sees it once the cursor image is taken off.
Screen drawingWithoutCursor(ProgramRun& run) {
  hideCursor(*run.program);
  return screenOf(run.machine(), drawingRows);
}

// The second fold point taken with F1 or with Enter, and the fold kept or thrown away.
TEST(FoldKeys, MarksTheFoldLineAndFoldsWhenTheSecondPointIsTaken) {
  struct Case {
    const char* keys;
    bool kept;
  };
  const Case cases[] = {
      {"{F1} m {Right*30} {Down*30} {F1} v y", true},
      {"{F1} m {Right*30} {Down*30} {Enter} v y", true},
      {"{F1} m {Right*30} {Down*30} {Enter} v n", false},
  };
  for (const Case& c : cases) {
    Scenario scenario;
    ProgramRun run(scenario);
    const Screen before = keepPatternWithCursorAt(run, 100, 50);
    run.more(c.keys);
    ASSERT_EQ(run.status, 0) << run.message;
    const Screen expected = c.kept ? folded(before, {"", "m", "v", {}, {}, false, 100, 30, 50, 80})
                                   : before;
    EXPECT_TRUE(sameScreen(drawingWithoutCursor(run), expected)) << c.keys;
    EXPECT_EQ(run.state().mods.pendingMark, 0) << c.keys;
    EXPECT_EQ(run.state().activeFunction, ActiveFunction::none) << c.keys;
    EXPECT_EQ(run.state().cursorAction, CursorAction::none) << c.keys;
    // What was kept is what the page holds: restoring it changes nothing.
    run.more("R");
    EXPECT_TRUE(sameScreen(drawingWithoutCursor(run), expected)) << c.keys;
  }
}

TEST(MirrorKeys, MirrorTwiceFromTheMenuGivesTheDrawingBack) {
  Scenario scenario;
  ProgramRun run(scenario);
  const Screen before = keepPatternWithCursorAt(run, 150, 100);
  run.more("{F1} M h y");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_TRUE(sameScreen(drawingWithoutCursor(run), mirrored(before, 'h')));
  run.more("{F1} M h y");
  EXPECT_TRUE(sameScreen(drawingWithoutCursor(run), before));
}

}  // namespace

// The message of the first fold point is wider than the 40-column row with the shipped prompt: it
// is cut at the row's end, so the drawing never scrolls up, also when the fold is given up.
TEST(FoldKeys, TheFoldLineMessageNeverScrollsTheDrawing) {
  Scenario scenario;
  ProgramRun run(scenario);
  const Screen before = keepPatternWithCursorAt(run, 100, 50);
  run.more("{F1} m");
  ASSERT_EQ(run.status, 0) << run.message;
  const std::string text = run.text();
  EXPECT_NE(text.find("Fold line marked Move to 2nd corner"), std::string::npos) << text;
  run.more("{Esc}");
  EXPECT_TRUE(sameScreen(drawingWithoutCursor(run), before));
}
