// Whole-program sessions of the screen files and the workspace: storing with the title row and
// the settings file, loading screens and templates, reloading the workspace, and the failures
// that must leave the drawing and the files on disk as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/machine.h"
#include "program_run.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

const char* const drawAB = "{F6} t AB{Enter} y ";
const char* const scale32 = "y 10{Enter} m{Enter} ";  // 320 pixels are 10 m: scale 32

// Row 25 of a screen file, as the screen in the mode would show it.
std::string titleRow(const std::string& image, int16_t mode = 1) {
  Machine m;
  setScreenMode(m, mode);
  const std::string dump = image.substr(7, 16384);
  replaceVideoMemory(m, std::span(reinterpret_cast<const uint8_t*>(dump.data()), dump.size()));
  std::string row;
  for (int16_t column = 1; column <= 40 * mode; ++column) row += static_cast<char>(cellCharacter(m, 25, column));
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

// Pixel rows 0 to 191 of a screen dump: the drawing without the prompt row.
std::string drawingOf(const std::string& dump) {
  std::string rows;
  for (int y = 0; y < 192; ++y) rows += dump.substr(rowOffset(y), 80);
  return rows;
}

std::string onB(const Scenario& session, const std::string& file) {
  return session.read("../home/b/" + file);
}

bool existsOnB(const Scenario& session, const std::string& file) {
  return fs::exists(session.home / "b" / file);
}

std::string settingsLine(const char* line) { return std::string(line) + "\r\n\x1A"; }

TEST(StoreScreen, ANewTitleIsCentredAndOkWithYKeepsTheTitleRowOfTheLastFile) {
  Scenario session;
  ASSERT_EQ(session.run(std::string("n ") + drawAB + "{F10} s one{Enter} {text ok.txt} x Plan{Space}A{Enter} " +
                        "{text stored.txt} {F10} s two{Enter} y")
                .status,
            0);
  EXPECT_EQ(bottomRow(session, "ok.txt").substr(0, 3), "OK?");
  EXPECT_EQ(bottomRow(session, "stored.txt").substr(0, 22), "CURSOR MODE     Page 1");
  const std::string one = onB(session, "one.scn");
  ASSERT_EQ(one.size(), 16392u);
  EXPECT_EQ(one.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7));
  EXPECT_EQ(titleRow(one), std::string(16, ' ') + "Plan A");
  EXPECT_EQ(titleRow(onB(session, "two.scn")), std::string(16, ' ') + "Plan A");

  // A later run: the title of the file loaded last is what "OK?" keeps.
  ASSERT_EQ(session.run("n {F10} s three{Enter} x Old{Enter} {F10} o one{Enter} y {F10} s four{Enter} y").status, 0);
  EXPECT_EQ(titleRow(onB(session, "three.scn")), std::string(18, ' ') + "Old");
  EXPECT_EQ(titleRow(onB(session, "four.scn")), std::string(16, ' ') + "Plan A");
}

struct TitleCase {
  const char* modeLetter;
  std::string title;
  std::string stored;  // typing stops at the row's second-last column
  int column;
};

// The centre column is round((40 x mode - length) / 2), halves away from zero. A title typed past
// the row is what the row kept, so it always has a column to start from.
TEST(StoreScreen, TheTitleIsCentredInEachModeAndATitleTooLongIsCut) {
  const std::string kept40(32, 'T'), kept80(72, 'T');
  const TitleCase cases[] = {
      {"m", "Plan", "Plan", 18}, {"m", "Plan B", "Plan B", 17}, {"m", "abc", "abc", 19},
      {"m", std::string(32, 'T'), kept40, 4}, {"m", std::string(40, 'T'), kept40, 4},
      {"h", "Plan B", "Plan B", 37}, {"h", std::string(80, 'T'), kept80, 4}, {"m", "", "", 20},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(std::string(c.modeLetter) + " " + std::to_string(c.title.size()));
    Scenario session;
    session.setDefault(1, std::string("\"") + c.modeLetter + "\"");
    std::string typed = c.title;
    if (const size_t blank = typed.find(' '); blank != std::string::npos) typed.replace(blank, 1, "{Space}");
    ASSERT_EQ(session.run("n {F6} t AB{Enter} y {F10} s plan{Enter} x " + typed + "{Enter} {state s.json}").status, 0);
    const int16_t mode = c.modeLetter == std::string("h") ? 2 : 1;
    const std::string image = onB(session, "plan.scn");
    EXPECT_EQ(titleRow(image, mode), c.title.empty() ? "" : std::string(c.column - 1, ' ') + c.stored);
    EXPECT_EQ(stateNumber(session.state("s.json").substr(session.state("s.json").find("\"machine\"")), "beeps"), 0);
    // The workspace holds the drawing as it was kept, without the cursor.
    EXPECT_TRUE(drawingOf(image.substr(7, 16384)) == drawingOf(onB(session, "wrkspc.scn").substr(7, 16384)))
        << "a long title scrolls nothing";
  }
}

struct NameCase {
  const char* typed;
  const char* image;     // the host path in the home folder
  const char* settings;  // the same for the settings file
};

// The settings file takes the screen file's name with its extension replaced by ".dat", never a
// name cut from the middle of the one typed.
TEST(StoreScreen, NamesAreCompletedAndTheSettingsFileReplacesTheExtension) {
  const NameCase cases[] = {
      {"plan", "b/plan.scn", "b/plan.dat"},
      {"plan.x", "b/plan.x", "b/plan.dat"},
      {"a:pl.", "a/pl", "a/pl.dat"},  // "PL." is the name "PL" without extension
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Scenario session;
    ASSERT_EQ(session.run(std::string(scale32) + "{F10} s " + c.typed + "{Enter} y").status, 0);
    EXPECT_EQ(session.read(std::string("../home/") + c.image).size(), 16392u);
    EXPECT_EQ(session.read(std::string("../home/") + c.settings), settingsLine("32,\"m\",5"));
    EXPECT_FALSE(existsOnB(session, "p.dat"));
  }
}

TEST(ScreenSettings, Scale1WritesNoSettingsFileAndLoadingSuchAScreenKeepsTheSettings) {
  Scenario session;
  session.write("../home/b/one.dat", "old");
  ASSERT_EQ(session.run("n {F10} s one{Enter} y {F10} s two{Enter} y").status, 0);
  EXPECT_EQ(onB(session, "one.dat"), "old") << "an existing settings file is not touched";
  EXPECT_FALSE(existsOnB(session, "two.dat"));

  ASSERT_EQ(session.run(std::string(scale32) + "{F10} o two{Enter} {text q.txt} y {state s.json}").status, 0);
  EXPECT_EQ(bottomRow(session, "q.txt"), "Correct(y/n)?");
  const std::string state = session.state("s.json");
  EXPECT_EQ(stateNumber(state, "scale"), 32);
  EXPECT_EQ(stateText(state, "unitsName"), "m");

  ASSERT_EQ(session.run(std::string(scale32) + "{F10} s three{Enter} y").status, 0);
  ASSERT_EQ(session.run("n {F10} o three{Enter} y {state s.json}").status, 0);
  EXPECT_EQ(stateNumber(session.state("s.json"), "scale"), 32);
  EXPECT_EQ(stateText(session.state("s.json"), "unitsName"), "m");
}

// A screen file named ".dat" is its own settings file: it is stored only where it needs none, and
// opening it never reads the image as settings.
TEST(ScreenSettings, AScreenFileNamedDatIsNeverItsOwnSettingsFile) {
  Scenario session;
  ASSERT_EQ(session.run(std::string(scale32) + "{F10} s plan.dat{Enter} {text t.txt}").status, 0);
  EXPECT_EQ(bottomRow(session, "t.txt").substr(0, 13), "Bad file name");
  EXPECT_FALSE(existsOnB(session, "plan.dat"));

  ASSERT_EQ(session.run("n {F10} s plan.dat{Enter} y").status, 0);
  EXPECT_EQ(onB(session, "plan.dat").size(), 16392u);
  ASSERT_EQ(session.run(std::string(scale32) + "{F10} o plan.dat{Enter} {text q.txt} y {state s.json}").status, 0);
  EXPECT_EQ(bottomRow(session, "q.txt"), "Correct(y/n)?");
  EXPECT_EQ(stateNumber(session.state("s.json"), "scale"), 32);
  EXPECT_EQ(stateText(session.state("s.json"), "unitsName"), "m");
}

// A settings file may give a scale so small that the screen is wider than 10^37 of its units: the
// status takes its widest form, a position too wide for it is shown with its overflow mark, and
// the session goes on.
TEST(ScreenSettings, ASettingsFileOfATinyScaleLeavesTheSessionWorking) {
  Scenario session;
  ASSERT_EQ(session.run("n {F10} s plan{Enter} y").status, 0);
  session.write("../home/b/plan.dat", settingsLine("2E-35,\"m\",1"));
  const RunResult run =
      session.run("n {F10} o plan{Enter} y {text loaded.txt} {state s.json} {Right} {text moved.txt} x {text back.txt}");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_FLOAT_EQ(stateNumber(session.state("s.json"), "scale"), 2e-35f);
  EXPECT_EQ(stateText(session.state("s.json"), "statusFormat"), "######");
  EXPECT_EQ(bottomRow(session, "loaded.txt").substr(0, 11), "CURSOR MODE");
  EXPECT_EQ(bottomRow(session, "moved.txt").substr(0, 1), "%");
  EXPECT_EQ(bottomRow(session, "back.txt").substr(0, 11), "CURSOR MODE");
}

// A settings line with a scale of 0 would make every status line divide by zero, and the error's
// return to the drawing show it again without end; one so small that the screen is wider than
// every real in units would hang the status line, and so would one that, with the screen ratio
// in use, puts the drawing's height past the reals: such a file changes no setting, at the load
// of a screen file and of the workspace, and the program goes on.
TEST(ScreenSettings, ASettingsFileWithAScaleOfZeroOrNearlyZeroChangesNoSetting) {
  const struct {
    const char* ratio;
    const char* line;
  } cases[] = {{"1.2", "0,\"u\",1"},     {"1.2", "-0,\"u\",1"}, {"1.2", "1e-46,\"u\",0"},
               {"1.2", "1e-39,\"u\",5"}, {"1e30", "1e-8,\"u\",5"}};
  for (const auto& [ratio, line] : cases) {
    SCOPED_TRACE(line);
    Scenario session;
    session.setDefault(6, ratio);
    const std::string image = std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + std::string(16384, '\x55') + "\x1A";
    session.write("../home/b/plan.scn", image);
    session.write("../home/b/plan.dat", settingsLine(line));
    session.write("../home/b/wrkspc.scn", image);
    session.write("../home/b/wrkspc.dat", settingsLine(line));
    ASSERT_EQ(session.run(std::string(scale32) + "{F10} o plan{Enter} y {state o.json} {F10} w {state w.json} " +
                          "{text t.txt} {state s.json}")
                  .status,
              0);
    for (const char* file : {"o.json", "w.json", "s.json"}) {
      EXPECT_EQ(stateNumber(session.state(file), "scale"), 32) << file;
      EXPECT_EQ(stateText(session.state(file), "unitsName"), "m") << file;
    }
    EXPECT_EQ(bottomRow(session, "t.txt").substr(0, 22), "CURSOR MODE     Page 1");
    const std::string traps = machineTraps(session.state("s.json"));
    EXPECT_TRUE(traps.find("off") == std::string::npos && traps.find("stop") == std::string::npos) << traps;
  }
}

// A units name with a double quote of its own could not be read back from the settings line, whose
// grid step would be lost: it is asked for again, and the workspace keeps all three settings.
TEST(ScreenSettings, AUnitsNameWithADoubleQuoteIsAskedForAgain) {
  Scenario session;
  ASSERT_EQ(session.run("y 10{Enter} a\"b{Enter} {text again.txt} ft{Enter} {F6} t AB{Enter} y {state s.json}")
                .status,
            0);
  EXPECT_EQ(bottomRow(session, "again.txt"), "Scale used (units-eg. ft, in, m)?");
  EXPECT_EQ(stateText(session.state("s.json"), "unitsName"), "ft");
  EXPECT_EQ(onB(session, "wrkspc.dat"), settingsLine("32,\"ft\",5"));
}

TEST(LoadScreen, TheLoadedScreenReplacesTheDrawingOnlyWhenConfirmed) {
  Scenario session;
  ASSERT_EQ(session.run(std::string("n ") + drawAB + "{dump ab.bin} {F10} s plan{Enter} y").status, 0);
  ASSERT_EQ(session.run("n {dump empty.bin} {F10} o plan{Enter} n {dump refused.bin} {F10} o plan{Enter} y "
                        "{dump taken.bin} R {dump restored.bin}")
                .status,
            0);
  EXPECT_TRUE(drawingOf(session.read("refused.bin")) == drawingOf(session.read("empty.bin")));
  EXPECT_TRUE(drawingOf(session.read("taken.bin")) == drawingOf(session.read("ab.bin")));
  EXPECT_TRUE(drawingOf(session.read("restored.bin")) == drawingOf(session.read("ab.bin")));
}

// At the store prompt a listing waits for a key before the name is asked again; at the open
// prompt it stays on the screen while the next name is typed.
TEST(ScreenListing, ALetterListsTheScreenFilesOfTheDrive) {
  Scenario session;
  session.write("../home/b/plan.scn", "x");
  session.write("../home/b/plan.dat", "x");
  ASSERT_EQ(session.run("n {F10} s b{Enter} {text stored.txt} x {text again.txt} {Enter} o b{Enter} {text opened.txt}")
                .status,
            0);
  const auto stored = session.textRows("stored.txt");
  EXPECT_EQ(stored[0], "plan.scn");
  EXPECT_EQ(stored[2], "Press any key to continue");
  EXPECT_EQ(bottomRow(session, "again.txt"), "FILE NAME ?");
  EXPECT_EQ(session.textRows("again.txt")[0], "");
  const auto opened = session.textRows("opened.txt");
  EXPECT_EQ(opened[0], "plan.scn");
  EXPECT_EQ(opened[1], "");
  EXPECT_EQ(opened[24], "FILE NAME ?");
}

struct MissingCase {
  const char* keys;
  const char* message;
};

// Nothing changes on the screen, and the message comes from the error trap.
TEST(ScreenFileErrors, MissingFilesAndEmptyDrivesAreNotFound) {
  const MissingCase cases[] = {
      {"{F10} o none{Enter}", "File not found"},
      {"{F10} W", "File not found"},  // the workspace so far is only page 1
      {"{F10} s a{Enter}", "File not found"},
      {"{F10} o a{Enter}", "File not found"},
      {"{F10} t a{Enter}", "File not found"},
      {"{F10} d a", "File not found"},
      {"{F10} d 1", "Bad file name"},
      {"{F10} d {Left}", "Bad file name"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario session;
    ASSERT_EQ(session.run(std::string("n ") + drawAB + "{dump before.bin} " + c.keys +
                          " {text t.txt} x {dump after.bin} {text after.txt}")
                  .status,
              0);
    EXPECT_EQ(bottomRow(session, "t.txt").substr(0, std::string(c.message).size()), c.message);
    EXPECT_TRUE(drawingOf(session.read("after.bin")) == drawingOf(session.read("before.bin")));
    EXPECT_EQ(bottomRow(session, "after.txt").substr(0, 22), "CURSOR MODE     Page 1");
  }
}

TEST(ScreenFileErrors, TheWorkspaceBeforeItWasEverWrittenIsNotFound) {
  Scenario session;
  ASSERT_EQ(session.run("n {F10} w {text t.txt} {state s.json}").status, 0);
  EXPECT_EQ(bottomRow(session, "t.txt").substr(0, 14), "File not found");
  EXPECT_EQ(stateNumber(session.state("s.json"), "pagesValid"), 0);
}

TEST(ScreenFileErrors, AStoreThatTheDiskRefusesLeavesTheOldFilesWhole) {
  const MissingCase cases[] = {
      {"b=full", "Disk full or Too many files"},
      {"b=protect", "Disk Write Protect"},
      {"b=notready", "Disk not Ready"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario session;
    ASSERT_EQ(session.run(std::string(scale32) + drawAB + "{F10} s plan{Enter} y").status, 0);
    const std::string image = onB(session, "plan.scn"), settings = onB(session, "plan.dat");
    ASSERT_EQ(session.run(std::string(scale32) + "{F10} s plan{Enter} y {text t.txt}",
                          std::string("--fault ") + c.keys)
                  .status,
              0);
    EXPECT_EQ(bottomRow(session, "t.txt").substr(0, std::string(c.message).size()), c.message);
    EXPECT_EQ(onB(session, "plan.scn"), image);
    EXPECT_EQ(onB(session, "plan.dat"), settings);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(session.home / "b"))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"plan.dat", "plan.scn", "wrkspc.dat", "wrkspc.scn"}));
  }
}

// With 3 saves per update, the stores 1, 3, 5, ... after start-up write the workspace; on pages 2
// to 4 a store writes nothing and the next store tries again.
TEST(Workspace, TheWorkspaceIsWrittenEverySecondStoreWithThreeSavesPerUpdate) {
  Scenario session;
  session.setDefault(3, "3");
  ProgramRun run(session);
  run.start("n");
  const fs::path image = session.home / "b" / "wrkspc.scn";
  for (int store = 1; store <= 5; ++store) {
    fs::remove(image);
    run.more("k");
    EXPECT_EQ(fs::exists(image), store % 2 == 1) << "store " << store;
  }
  fs::remove(image);
  run.more("{Ctrl-PgDn} k");
  EXPECT_EQ(run.state().saveCounter, 2) << "the count goes on from page 1";
  for (const char* page : {"", "{Ctrl-PgDn}", "{Ctrl-PgDn}"}) {
    run.more(page);
    for (int store = 1; store <= 2; ++store) {
      run.more("k");
      EXPECT_EQ(run.state().saveCounter, 0) << "page " << run.state().page;
    }
  }
  EXPECT_EQ(run.state().page, 4);
  EXPECT_FALSE(fs::exists(image));
}

// The drawing goes to the workspace: page 1 with its first store, page 5 with U. After a fresh
// screen, w brings back the top half and W the bottom half, onto whatever page is shown.
TEST(Workspace, AFreshScreenAndTheWorkspaceBringTheDrawingBack) {
  Scenario session;
  session.setDefault(3, "9");
  ASSERT_EQ(session.run(std::string(scale32) + drawAB + "{dump top.bin} {Ctrl-End} {F6} t CD{Enter} y U " +
                        "{dump bottom.bin} {Ctrl-Home} {F10} f y n {dump fresh.bin} {state fresh.json} " +
                        "{F10} w {dump w.bin} {state w.json} {F10} W {dump bigW.bin} {state bigW.json}")
                .status,
            0);
  EXPECT_EQ(stateNumber(session.state("fresh.json"), "scale"), 1);
  EXPECT_FALSE(drawingOf(session.read("fresh.bin")) == drawingOf(session.read("top.bin")));
  EXPECT_TRUE(drawingOf(session.read("w.bin")) == drawingOf(session.read("top.bin")));
  EXPECT_TRUE(drawingOf(session.read("bigW.bin")) == drawingOf(session.read("bottom.bin")));
  const std::string w = session.state("w.json");
  EXPECT_EQ(stateNumber(w, "scale"), 32);
  EXPECT_EQ(stateText(w, "unitsName"), "m");
  EXPECT_EQ(stateNumber(w, "pagesValid"), 1);
  EXPECT_EQ(stateNumber(w, "saveCounter"), 2);
  EXPECT_EQ(stateNumber(session.state("bigW.json"), "page"), 1);
}

// The saved frequency is taken only while no template is open, so the second template does not
// make 50 the value that w brings back.
TEST(Template, TwoTemplatesInARowStillLetTheWorkspaceBringBackTheFrequency) {
  Scenario session;
  ASSERT_EQ(session.run("n {F10} s one{Enter} y {F10} t one{Enter} y {state first.json} {F10} t one{Enter} y "
                        "{state second.json} {F10} w {state w.json} {F10} t one{Enter} y {state again.json}")
                .status,
            0);
  for (const char* file : {"first.json", "second.json", "again.json"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(stateNumber(session.state(file), "savesPerUpdate"), 50);
    EXPECT_EQ(stateNumber(session.state(file), "savedSavesPerUpdate"), 4);
  }
  EXPECT_EQ(stateNumber(session.state("w.json"), "savesPerUpdate"), 4);
}

TEST(Template, AnEmptyNameAsksForAFreshScreen) {
  Scenario session;
  ASSERT_EQ(session.run("n {F10} t {Enter} {text t.txt}").status, 0);
  EXPECT_EQ(bottomRow(session, "t.txt"), "Fresh screen(y/n)?");
}

}  // namespace
