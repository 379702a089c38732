// Whole-program sessions of the places where the program keeps the user's drawing and intent
// safe: the cursor image never enters the drawing, a marked copy stays a copy, erasing keeps the
// held block, a fitted block keeps its size, the scale questions are asked where they can be
// read, nothing typed or shown on row 25 moves the drawing, an accepted drawing stays when the
// disk refuses it, a rubber box leaves exactly its outline, and no store replaces the program's
// own files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../unit/test_support.h"
#include "platform/basic_numbers.h"
#include "platform/display.h"
#include "program_run.h"
#include "scenario.h"

namespace {

// Every session here runs in the 320-pixel mode with a screen ratio of 1, so that a cursor step
// down is one pixel row. The cursor image there is one pixel of colour 3 over two rows.
using Pixel = std::tuple<int, int, int>;  // x, y, colour
using Pixels = std::set<Pixel>;

// The pixels of the drawing area (rows 0 to 191) that are not colour 0.
Pixels litPixels(const std::string& dump) {
  Pixels lit;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 320; ++x)
      if (const int colour = dumpPixel(dump, 1, x, y); colour != 0) lit.insert({x, y, colour});
  return lit;
}

Pixels cursorAt(int x, int y) { return {{x, y, 3}, {x, y + 1, 3}}; }

Pixels without(Pixels pixels, const Pixels& removed) {
  for (const Pixel& pixel : removed) pixels.erase(pixel);
  return pixels;
}

Pixels with(Pixels pixels, const Pixels& added) {
  pixels.insert(added.begin(), added.end());
  return pixels;
}

// Drive B gets mark.fig: a 3 x 2 pixel figure whose first row holds one pixel of colour 3 at the
// left and whose second row is all colour 3.
void prepare(const Scenario& session) {
  session.setDefault(6, "1");
  session.write("../home/b/mark.fig", fixture("mark.fig"));
}

const Pixels markAt150 = {{150, 100, 3}, {150, 101, 3}, {151, 101, 3}, {152, 101, 3}};

// "AB" typed with F6 at the first cursor lands in text row 13 at column 21, from pixel (160, 96).
// The block of the later tests is the 20 x 10 rectangle from (158, 98), whose first columns are
// empty, so a cursor image left in it would show.
const char* const drawAB = "n {F6} t AB{Enter} y ";
const char* const copyNearAB = "{Right*8} {Up*2} {F7} c {Right*19} {Down*9} {F7} ";

struct CursorCase {
  const char* what;
  const char* keys;
  Pixels lit;  // on an empty drawing
};

TEST(MendCursorImage, TheScreenShowsTheCursorOnceAndTheDrawingWithoutIt) {
  const CursorCase cases[] = {
      {"saved with k, moved, restored", "n k {Right*10} R", cursorAt(160, 100)},
      {"saved with k and restored in place", "n k R", cursorAt(150, 100)},
      {"a loaded figure attached", "n {F7} o mark{Enter}", markAt150},
      {"a loaded figure put down, accepted, restored elsewhere",
       "n {F7} o mark{Enter} {F7} m y {Right*10} R", cursorAt(160, 100)},
      {"copied again while attached", "n {F7} c {Right*4} {Down*2} {F7} {F7} a {F7} {Ctrl-C}",
       cursorAt(150, 100)},
      {"the block copied again, attached", "n {F7} c {Right*4} {Down*2} {F7} {F7} a {F7} {Ctrl-C} {F7} a",
       {}},
      {"text refused at x 309, then moved", "n {Right*159} {F6} t {Left*9}", cursorAt(300, 100)},
  };
  for (const CursorCase& c : cases) {
    Scenario session;
    prepare(session);
    ASSERT_EQ(session.run(std::string(c.keys) + " {dump d.bin}").status, 0) << c.what;
    EXPECT_EQ(litPixels(session.read("d.bin")), c.lit) << c.what;
  }
}

// The block is attached, the page restored (which shows the cursor again) and the block put down
// in Or mode over its own place: the screen to be accepted, and the accepted drawing, are the
// drawing as before.
TEST(MendCursorImage, APutAfterARestoreLeavesNoCursorInTheDrawing) {
  Scenario session;
  prepare(session);
  ASSERT_EQ(session.run(std::string(drawAB) + "{dump drawn.bin} " + copyNearAB +
                        "{F7} a R {F7} M {dump placed.bin} y {Down*60} R {dump d.bin}")
                .status,
            0);
  const Pixels drawing = without(litPixels(session.read("drawn.bin")), cursorAt(150, 100));
  EXPECT_EQ(litPixels(session.read("placed.bin")), drawing);
  EXPECT_EQ(litPixels(session.read("d.bin")), with(drawing, cursorAt(158, 158)));
}

struct SavedPageCase {
  const char* keys;
  const char* image;  // the workspace file written by the save
};

// The workspace image is the screen as the save stored it.
TEST(MendCursorImage, SavedPagesHoldNoCursor) {
  const SavedPageCase cases[] = {
      {"n k", "wrkspc.scn"},
      {"n u", "wrkspc.scn"},
      {"n U", "wrkspc2.scn"},
      {"n {F7} o mark{Enter} {F7} m y", "wrkspc.scn"},
  };
  for (const SavedPageCase& c : cases) {
    Scenario session;
    prepare(session);
    ASSERT_EQ(session.run(c.keys).status, 0) << c.keys;
    const std::string image = session.read(std::string("../home/b/") + c.image);
    ASSERT_EQ(image.size(), 16392u) << c.keys;
    EXPECT_EQ(litPixels(image.substr(7, 16384)), Pixels{}) << c.keys;
  }
}

struct MarkedCase {
  const char* option;
  const char* between;  // keys between marking and capture that bring the cursor back
  const char* prompt;   // row 25 after the capture
  int copyState, capturedWidthBits;
};

TEST(MendMarkedOption, TheCaptureDoesWhatTheMarkingChose) {
  const MarkedCase cases[] = {
      {"c", "R", "CURSOR MODE     Page 1", 2, 40},
      {"c", "H x", "CURSOR MODE     Page 1", 2, 40},
      {"c", "{Ctrl-PgDn} {Ctrl-PgUp}", "CURSOR MODE     Page 1", 2, 40},
      {"C", "R", "FILE NAME?", 2, 40},
      {"{Alt-E}", "R", "Correct(y/n)?", 0, 0},
  };
  for (const MarkedCase& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.between);
    Scenario session;
    prepare(session);
    ASSERT_EQ(session.run(std::string(drawAB) + "{dump drawn.bin} {Right*8} {Up*2} {F7} " + c.option +
                          " {Right*19} {Down*9} " + c.between + " {F7} {text t.txt} {state s.json} {dump d.bin}")
                  .status,
              0);
    EXPECT_EQ(bottomRow(session, "t.txt").substr(0, std::string(c.prompt).size()), c.prompt);
    const std::string state = session.state("s.json");
    EXPECT_EQ(stateNumber(state, "copyState"), c.copyState);
    EXPECT_EQ(stateNumber(state, "capturedWidthBits"), c.capturedWidthBits);
    if (c.copyState == 2) {
      const Pixels drawing = without(litPixels(session.read("drawn.bin")), cursorAt(150, 100));
      const Pixels cursor = c.option[0] == 'c' ? cursorAt(158, 98) : Pixels{};
      EXPECT_EQ(litPixels(session.read("d.bin")), with(drawing, cursor)) << "a copy leaves the drawing";
    }
  }
}

struct EraseCase {
  const char* what;
  const char* before;  // keys that leave a copy state behind
  int copyState;       // after the erase, as before it
  int cursorAction;    // after F7 and "a": 7 when a block is still held
};

TEST(MendEraseOnly, ErasingLeavesTheCopyStateAsItWas) {
  const EraseCase cases[] = {
      {"after a load", "n {F7} o mark{Enter}", 3, 7},
      {"after Esc", "n {F7} c {Right*4} {Down*2} {F7} {Esc} x", 0, 0},
      {"after a copy", "n {F7} c {Right*4} {Down*2} {F7}", 2, 7},
  };
  for (const EraseCase& c : cases) {
    Scenario session;
    prepare(session);
    ASSERT_EQ(session.run(std::string(c.before) + " {Down*30} {F7} {Alt-E} {Right*5} {Down*5} {F7} " +
                          "{state erased.json} y {F7} a {state again.json}")
                  .status,
              0)
        << c.what;
    EXPECT_EQ(stateNumber(session.state("erased.json"), "copyState"), c.copyState) << c.what;
    EXPECT_EQ(stateNumber(session.state("again.json"), "cursorAction"), c.cursorAction) << c.what;
  }
}

// The 20 x 10 block near "AB" is attached and moved to x 310, where only its first 9 columns fit.
const std::string fittedAt310 =
    std::string(drawAB) + "{dump source.bin} " + copyNearAB + "{F7} a {Right*152} {dump fitted.bin} ";

TEST(MendFittedBlock, AFittedBlockIsItsTopLeftPartAndComesBackWhole) {
  Scenario session;
  prepare(session);
  ASSERT_EQ(session.run(fittedAt310 + "R {Left*100} {F7} a {dump again.bin} {state again.json}").status, 0);
  const std::string source = session.read("source.bin");
  const std::string fitted = session.read("fitted.bin");
  EXPECT_EQ(dumpArea(fitted, 1, 310, 98, 9, 10), dumpArea(source, 1, 158, 98, 9, 10))
      << "the first nine columns of the block's rows";
  EXPECT_EQ(dumpArea(fitted, 1, 319, 98, 1, 10), std::vector<int>(10, 0));
  EXPECT_EQ(dumpArea(session.read("again.bin"), 1, 210, 98, 20, 10), dumpArea(source, 1, 158, 98, 20, 10))
      << "attached again, the block has all its 20 columns";
  const std::string state = session.state("again.json");
  EXPECT_EQ(stateNumber(state, "figureWidthBits"), 40);
  EXPECT_EQ(stateNumber(state, "figureHeight"), 10);
}

TEST(MendFittedBlock, TheRepeatStepsByTheCapturedSize) {
  Scenario session;
  prepare(session);
  ASSERT_EQ(session.run(fittedAt310 + "{Down*87} {F7} r {state s.json}").status, 0);
  const std::string state = session.state("s.json");
  EXPECT_EQ(stateNumber(state, "cursorY"), 185);
  EXPECT_EQ(stateNumber(state, "stepX"), 20);
  EXPECT_EQ(stateNumber(state, "stepY"), 10);
}

struct ScaleCase {
  const char* modeLetter;
  bool summaryStays;  // the 640-pixel start keeps the screen; the switch to 320 pixels clears it
};

TEST(MendScaleQuestions, EachQuestionAndItsAnswerStandOnRow25FromColumn1) {
  for (const ScaleCase& c : {ScaleCase{"\"m\"", false}, ScaleCase{"\"h\"", true}}) {
    SCOPED_TRACE(c.modeLetter);
    Scenario scenario;
    scenario.setDefault(1, c.modeLetter);
    ASSERT_EQ(scenario.run("{text before.txt} y {text size.txt} 10 {text typed.txt} {Enter} "
                           "{text units.txt} ft {text unitsTyped.txt} {Enter} {state s.json}")
                  .status,
              0);
    EXPECT_EQ(bottomRow(scenario, "size.txt"), "horiz. screen size?");
    EXPECT_EQ(bottomRow(scenario, "typed.txt"), "horiz. screen size? 10");
    EXPECT_EQ(bottomRow(scenario, "units.txt"), "Scale used (units-eg. ft, in, m)?");
    EXPECT_EQ(bottomRow(scenario, "unitsTyped.txt"), "Scale used (units-eg. ft, in, m)? ft");
    const auto before = scenario.textRows("before.txt");
    for (const char* file : {"size.txt", "typed.txt", "units.txt", "unitsTyped.txt"}) {
      const auto rows = scenario.textRows(file);
      for (int row = 0; row < 24; ++row)
        EXPECT_EQ(rows[row], c.summaryStays ? before[row] : "") << file << " row " << row + 1;
    }
    EXPECT_EQ(stateText(scenario.state("s.json"), "unitsName"), "ft");
  }
}

// --- row 25 ---

struct ModeCase {
  const char* letter;
  int mode, columns;
};

constexpr ModeCase bothModes[] = {{"\"m\"", 1, 40}, {"\"h\"", 2, 80}};

// Pixel rows 0 to 191 of the screen: the drawing without the prompt row.
std::string drawingOf(const Machine& m) {
  std::string rows;
  for (int y = 0; y < 192; ++y)
    rows.append(reinterpret_cast<const char*>(m.display.memory.data()) + rowOffset(y), 80);
  return rows;
}

struct LongAnswerCase {
  const char* what;
  std::string keys;
};

// Answers longer than the row is wide, at every kind of question on row 25; each run ends back in
// cursor mode with the cursor where it was.
std::vector<LongAnswerCase> longAnswers(int columns) {
  const std::string tooLong(columns + 5, 'x');
  return {
      {"the workspace drive", "D " + tooLong + "{Enter}"},
      {"the screen ratio", "$ " + tooLong + "{Enter} 1{Enter}"},
      {"the erase colour", "B " + tooLong + "{Enter} 0{Enter}"},
      {"the symbols of a zone print", "{F4} Z " + tooLong + "{Enter} {Enter} 3{Enter}"},
      {"the title of a screen print", "{F4} p y n " + tooLong + "{Enter} {Space}"},
      {"the title of a stored screen", "{F10} s plan{Enter} x " + tooLong + "{Enter}"},
      {"a figure's file name", "{F7} C {Right} {Down} {F7} " + tooLong + "{Enter} {Space}"},
  };
}

TEST(MendRow25, ALongAnswerLeavesTheDrawingWhereItStands) {
  for (const ModeCase& mode : bothModes) {
    for (const LongAnswerCase& c : longAnswers(mode.columns)) {
      SCOPED_TRACE(std::string(mode.letter) + " " + c.what);
      Scenario session;
      session.setDefault(1, mode.letter);
      ProgramRun run(session);
      run.start(drawAB);
      const std::string before = drawingOf(run.machine());
      run.more(c.keys);
      ASSERT_EQ(run.status, 0) << run.message;
      EXPECT_TRUE(pollingForCommand(run.machine()));
      EXPECT_TRUE(drawingOf(run.machine()) == before);
      EXPECT_EQ(run.machine().display.scrolls, 0u);
    }
  }
}

struct FollowingCase {
  const char* what;
  std::string longKeys, shortKeys;  // the answer too long for the row, and the answer it keeps
  const char* product;              // the file written next, in the home folder
};

// The answer is cut where typing stops, at the row's second-last column: what is printed or
// stored next is what the answer cut there gives, with the drawing where it was.
std::vector<FollowingCase> followingCases(int columns) {
  const std::string tooLong(columns + 5, 'T'), kept(columns - 1, 'T'), keptTitle(columns - 8, 'T');
  return {
      {"a screen print", "{F4} p y n " + tooLong + "{Enter} {Space}",
       "{F4} p y n " + kept + "{Enter} {Space}", "printer/job-0001.prn"},
      {"a zone print", "{F4} Z " + std::string(columns + 5, '#') + "{Enter} {Enter} 3{Enter}",
       "{F4} Z {Enter} 3{Enter}", "printer/job-0001.prn"},
      {"a stored screen", "{F10} s plan{Enter} x " + tooLong + "{Enter}",
       "{F10} s plan{Enter} x " + keptTitle + "{Enter}", "b/plan.scn"},
  };
}

std::string productOf(const Scenario& session, const ModeCase& mode, const std::string& keys,
                      const char* product) {
  session.setDefault(1, mode.letter);
  ProgramRun run(session);
  run.start(std::string(drawAB) + keys);
  EXPECT_EQ(run.status, 0) << run.message;
  return fileBytes(session.home / product);
}

TEST(MendRow25, WhatFollowsALongAnswerIsWhatTheRowKept) {
  for (const ModeCase& mode : bothModes) {
    for (const FollowingCase& c : followingCases(mode.columns)) {
      SCOPED_TRACE(std::string(mode.letter) + " " + c.what);
      Scenario cut, typedShort;
      const std::string product = productOf(cut, mode, c.longKeys, c.product);
      EXPECT_FALSE(product.empty());
      EXPECT_TRUE(product == productOf(typedShort, mode, c.shortKeys, c.product));
    }
  }
}

// A units name longer than the row, as a settings file may bring it: the status line cuts it at the
// row's second-last column, so cursor steps never scroll the drawing.
TEST(MendStatusLine, ALongUnitsNameIsCutWhereTheRowEnds) {
  for (const ModeCase& mode : bothModes) {
    SCOPED_TRACE(mode.letter);
    Scenario session;
    session.setDefault(1, mode.letter);
    ProgramRun run(session);
    run.start("y 10{Enter} m{Enter} {F6} t AB{Enter} y");
    run.state().unitsName = std::string(100, 'u');
    const std::string before = drawingOf(run.machine());
    run.more("{Right} {Down} {Left} {Up}");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_TRUE(drawingOf(run.machine()) == before);
    EXPECT_EQ(run.machine().display.scrolls, 0u);
    const std::string status = rowText(run.machine(), 25);
    EXPECT_EQ(status.substr(12, 2), "uu");
    EXPECT_EQ(status.substr(20), std::string(mode.columns - 21, 'u'));
  }
}

// The text on a screen image, row by row.
std::string textOf(const std::string& image, int16_t mode) {
  Machine probe;
  setScreenMode(probe, mode);
  replaceVideoMemory(probe, std::span(reinterpret_cast<const uint8_t*>(image.data()) + 7, 16384));
  return screenText(probe);
}

// The first update of the workspace fails on a full disk: the accepted text stays on the screen,
// a restore shows it, the next change keeps it, and the update that works writes it.
TEST(MendFailedUpdate, TheAcceptedDrawingStaysUntilTheDiskTakesIt) {
  Scenario session;
  ProgramRun run(session);
  run.start("n");
  run.machine().disk.faults['B'].full = true;
  run.more("{F6} t Kept{Enter} y {Space}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.machine().beeps, 1);
  EXPECT_NE(run.text().find("Kept"), std::string::npos);
  run.more("R {Down*24} {F6} t More{Enter} y");
  EXPECT_NE(run.text().find("Kept"), std::string::npos);
  EXPECT_NE(run.text().find("More"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(session.home / "b" / "wrkspc.scn"));
  run.machine().disk.faults['B'].full = false;
  run.more("u");
  const std::string written = textOf(fileBytes(session.home / "b" / "wrkspc.scn"), 1);
  EXPECT_NE(written.find("Kept"), std::string::npos) << written;
  EXPECT_NE(written.find("More"), std::string::npos) << written;
}

// --- the rubber box ---

Pixels litPixelsIn(const std::string& dump, int mode) {
  Pixels lit;
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 320 * mode; ++x)
      if (const int colour = dumpPixel(dump, mode, x, y); colour != 0) lit.insert({x, y, colour});
  return lit;
}

Pixels outline(int x1, int y1, int x2, int y2, int colour) {
  Pixels box;
  if (colour == 0) return box;
  for (int x = x1; x <= x2; ++x) box.insert({{x, y1, colour}, {x, y2, colour}});
  for (int y = y1; y <= y2; ++y) box.insert({{x1, y, colour}, {x2, y, colour}});
  return box;
}

// A box marked at the cursor, its far corner moved with the cursor keys and its first corner
// with the digit keys, stopped with Esc and kept with "k": the kept page is the box's outline,
// whatever the box painted over the cursor image meanwhile.
TEST(MendRubberBox, AKeptBoxIsExactlyItsOutline) {
  for (const ModeCase& mode : bothModes) {
    for (int16_t colour = 0; colour < 4 / mode.mode; ++colour) {
      for (const char* first : {"", "4 4 8", "6 6 2 2"}) {
        SCOPED_TRACE(std::string(mode.letter) + " colour " + std::to_string(colour) + " corner keys " + first);
        Scenario session;
        session.setDefault(1, mode.letter);
        ProgramRun run(session);
        run.start("n");
        run.state().currentColour = colour;
        run.more(std::string("{F7} c {Right*12} {Down*8} ") + first + " {Esc} k");
        ASSERT_EQ(run.status, 0) << run.message;
        const SessionState& s = run.state();
        const Pixels box = outline(cint(s.anchorX), cint(s.anchorY), s.cursorX, cint(s.cursorY), colour);
        const std::string image = fileBytes(session.home / "b" / "wrkspc.scn");
        ASSERT_EQ(image.size(), 16392u);
        EXPECT_EQ(litPixelsIn(image.substr(7), mode.mode), box);
      }
    }
  }
}

// --- the program's own files ---

// Every file of the home folder and its drives with its bytes, the printer's spool aside.
std::vector<std::pair<std::string, std::string>> homeFiles(const Scenario& session) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(session.home))
    if (entry.is_regular_file() && entry.path().parent_path().filename() != "printer")
      files.emplace_back(entry.path().lexically_relative(session.home).string(), fileBytes(entry.path()));
  std::sort(files.begin(), files.end());
  return files;
}

struct OwnFileCase {
  const char* store;  // the keys up to the name
  const char* name;
};

// The program's own files are written only by the functions they belong to: a figure or a screen
// stored under one of their names, or a screen whose settings file would take one, is refused
// with "Bad file name" before anything is written, and the next start works.
TEST(MendOwnFiles, NoStoreReplacesTheProgramsOwnFiles) {
  const char* const figure = "{F7} C {Right*2} {Down} {F7} ";
  const char* const screen = "{F10} s ";
  const OwnFileCase cases[] = {
      {figure, "c:vesk.dft"},   {figure, "C:VESK.HLP"}, {figure, "c:mergf.dft"},   {figure, "c:prntr1.tbl"},
      {figure, "c:Prntr7.TBL"}, {figure, "wrkspc.scn"}, {figure, "b:wrkspc2.scn"}, {figure, "b:WRKSPC.DAT"},
      {figure, "c:vesk."},      {figure, "c:tabulin."}, {screen, "c:vesk.dft"},    {screen, "c:prntr2.tbl"},
      {screen, "wrkspc"},       {screen, "b:wrkspc.x"},
  };
  for (const OwnFileCase& c : cases) {
    SCOPED_TRACE(std::string(c.store) + c.name);
    Scenario session;
    ProgramRun run(session);
    run.start("y 10{Enter} m{Enter} {F6} t AB{Enter} y");
    const auto before = homeFiles(session);
    run.more(std::string(c.store) + c.name + "{Enter} {text message.txt} x");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(bottomRow(session, "message.txt").substr(0, 13), "Bad file name");
    EXPECT_TRUE(homeFiles(session) == before);
    EXPECT_TRUE(pollingForCommand(run.machine()));
    const RunResult next = session.run("n {F3} s y {text tables.txt}");
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(session.textRows("tables.txt")[0], " 1 -9-pin dot matrix 80 columns");
  }
}

}  // namespace
