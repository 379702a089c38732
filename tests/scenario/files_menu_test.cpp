// Whole-program sessions of the files menu: a waiting function dropped, the answers compared
// exactly, the directory, deleting a file, the fresh screen and the three ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scenario.h"

namespace fs = std::filesystem;

namespace {

// The tests compare this with the first 16 characters of the bottom row, its exact length, so a
// longer or shorter title needs the substr counts changed with it.
const char* const menuTitle = "FILES: sotwdkpfe";

// Puts the screen rows in order from top to bottom. The dump holds even rows from byte 0 and odd
// rows from byte 8192, 80 bytes each, so row 97 comes from 8192 + 48 * 80 = 12032. Rows 192 to
// 199, which are text row 25, are left out, so a menu or prompt there makes no difference between
// two drawings.
std::string drawingOf(const std::string& dump) {
  std::string rows;
  for (int y = 0; y < 192; ++y) rows += dump.substr((y % 2) * 8192 + (y / 2) * 80, 80);
  return rows;
}

// A program file of the home folder that leaves a mark where it was started.
void installSibling(const Scenario& session, const std::string& name) {
  // Scenario::write is given paths as seen from the work folder, hence the relative form. The
  // script writes to its current folder, so the place of started.txt tells where it was run, and
  // the owner's execute permission is needed to start it.
  const fs::path file = session.home / name;
  session.write(fs::relative(file, session.work), "#!/bin/sh\necho " + name + " > started.txt\n");
  fs::permissions(file, fs::perms::owner_all);
}

// The last F7 is pressed without a second "c": reaching stage 2 from there shows that the first
// corner outlived the menu.
TEST(FilesMenu, F10DropsAWaitingCopyAndKeepsItsStage) {
  Scenario session;
  ASSERT_EQ(session.run("n {F7} c {Right*5} {Down*5} {F10} {text menu.txt} n {state dropped.json} "
                        "{Enter} {state enter.json} {F7} {state captured.json}")
                .status,
            0);
  EXPECT_EQ(bottomRow(session, "menu.txt").substr(0, 16), menuTitle);
  EXPECT_EQ(stateNumber(session.state("dropped.json"), "activeFunction"), 0);
  EXPECT_EQ(stateNumber(session.state("dropped.json"), "copyState"), 1);
  EXPECT_EQ(stateNumber(session.state("enter.json"), "copyState"), 1) << "Enter continues nothing";
  EXPECT_EQ(stateNumber(session.state("captured.json"), "copyState"), 2);
}

// Alt forms are two-character answers: none is an option, so the menu comes back.
TEST(FilesMenu, AltFormsMatchNothingAndTheMenuComesBack) {
  for (const char* key : {"{Alt-W}", "{Alt-E}", "{Alt-S}", "x"}) {
    SCOPED_TRACE(key);
    Scenario session;
    ASSERT_EQ(session.run(std::string("n {F10} ") + key + " {text t.txt} {state s.json}").status, 0);
    EXPECT_EQ(bottomRow(session, "t.txt").substr(0, 16), menuTitle);
    EXPECT_EQ(stateNumber(session.state("s.json"), "activeFunction"), 8);
  }
}

// Both drives hold a matching file, so a listing of the wrong drive, or of both, would show
// other.scn in the first two rows.
TEST(FilesMenu, EnterAtTheDirectoryListsTheDrawingsDrive) {
  Scenario session;
  session.write("../home/b/plan.scn", "x");
  session.write("../home/a/other.scn", "x");
  ASSERT_EQ(session.run("n {F10} d {text ask.txt} {Enter} {text list.txt} x {text back.txt}").status, 0);
  EXPECT_EQ(bottomRow(session, "ask.txt"), "Directory for drive");
  const auto rows = session.textRows("list.txt");
  EXPECT_EQ(rows[0], "plan.scn");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2], "Press any key to continue");
  EXPECT_EQ(bottomRow(session, "back.txt").substr(0, 22), "CURSOR MODE     Page 1");
}

// The three runs share one home folder and depend on their order: the second deletes the file that
// the first must have spared, and the third needs it gone to get "File not found". plan.scn on
// drive b would be the victim if the typed name were completed with a drive and an ending.
TEST(FilesMenu, KillDeletesOnlyAfterYAndTheNameExactlyAsTyped) {
  Scenario session;
  session.write("../home/plan", "x");
  session.write("../home/b/plan.scn", "x");
  ASSERT_EQ(session.run("n {F10} k {text ask.txt} Y {text refused.txt}").status, 0);
  EXPECT_EQ(bottomRow(session, "ask.txt"), "Kill file (y/n)");
  EXPECT_EQ(bottomRow(session, "refused.txt").substr(0, 22), "CURSOR MODE     Page 1");
  EXPECT_TRUE(fs::exists(session.home / "plan"));

  ASSERT_EQ(session.run("n {F10} k y {text name.txt} plan{Enter} {text done.txt}").status, 0);
  EXPECT_EQ(bottomRow(session, "name.txt"), "Full name of file?");
  EXPECT_EQ(bottomRow(session, "done.txt").substr(0, 22), "CURSOR MODE     Page 1");
  EXPECT_FALSE(fs::exists(session.home / "plan"));
  EXPECT_TRUE(fs::exists(session.home / "b" / "plan.scn"));

  ASSERT_EQ(session.run("n {F10} k y plan{Enter} {text missing.txt} x {F10} k y {Enter} {text empty.txt}").status, 0);
  EXPECT_EQ(bottomRow(session, "missing.txt").substr(0, 14), "File not found");
  EXPECT_EQ(bottomRow(session, "empty.txt").substr(0, 13), "Bad file name");
}

struct FreshCase {
  const char* answer;
  bool cleared;  // the drawing after "n" at the scale question
  int scale;
};

// Any answer but "n" clears the screen and sets the scale to 1; only "y" keeps the cleared screen.
TEST(FilesMenu, FreshScreenClearsForAnyAnswerButN) {
  // The opening answers give a scale of 32, so a reset to 1 can be told from a scale left alone.
  // "N" does reset it, yet the drawing is there again after the scale question.
  const FreshCase cases[] = {{"y", true, 1}, {"N", false, 1}, {"n", false, 32}};
  for (const FreshCase& c : cases) {
    SCOPED_TRACE(c.answer);
    Scenario session;
    ASSERT_EQ(session.run(std::string("y 10{Enter} m{Enter} {F6} t AB{Enter} y {dump drawn.bin} {F10} f ") +
                          c.answer + " {text q.txt} {state s.json} n {dump after.bin}")
                  .status,
              0);
    // The std::string makes this a comparison of text; two plain char pointers would be compared
    // by address.
    if (c.answer != std::string("n")) {
      EXPECT_EQ(session.textRows("q.txt")[0], "SET SCALE(y or n)");
    }
    EXPECT_EQ(stateNumber(session.state("s.json"), "scale"), c.scale);
    EXPECT_EQ(stateText(session.state("s.json"), "freshScreenAnswer"), c.answer);
    const std::string after = drawingOf(session.read("after.bin"));
    EXPECT_EQ(after == drawingOf(session.read("drawn.bin")), !c.cleared);
    // One changed byte would already make the drawings differ, so the place of the text is looked
    // at too. Column 21 starts at pixel 160, which is byte 40 at four pixels a byte, and two
    // characters of 8 pixels take 4 bytes.
    if (c.cleared) {
      for (int y = 96; y < 104; ++y)  // "AB" in text row 13 from column 21
        EXPECT_EQ(after.substr(y * 80 + 40, 4), std::string(4, '\0')) << "row " << y;
    }
  }
}

TEST(FilesMenu, ExitToDosEndsTheProgramOnlyOnY) {
  Scenario session;
  const RunResult stayed = session.run("n {F10} E {text ask.txt} Y {text stayed.txt}");
  ASSERT_EQ(stayed.status, 0);
  EXPECT_EQ(bottomRow(session, "ask.txt"), "exit(y/n)? to DOS");
  EXPECT_EQ(bottomRow(session, "stayed.txt").substr(0, 22), "CURSOR MODE     Page 1");

  // The keys after "y" ask for a screen text, so a missing never.txt shows that the program ended
  // before reaching them.
  const RunResult left = session.run("n {F10} E y {text never.txt}");
  EXPECT_EQ(left.status, 0);
  EXPECT_EQ(left.errors, "");
  EXPECT_FALSE(fs::exists(session.work / "never.txt"));
}

struct SiblingCase {
  const char* key;
  const char* target;
  const char* program;
};

// The first run must come before the program file is installed, as it checks the refusal and the
// unharmed drawing; the second run finds the file in the same home folder.
TEST(FilesMenu, TheSiblingProgramsStartFromTheHomeFolderOrAreNotFound) {
  const SiblingCase cases[] = {{"e", "TABULIN", "tabulin"}, {"{Ctrl-E}", "VESK", "vesk"}};
  for (const SiblingCase& c : cases) {
    SCOPED_TRACE(c.program);
    Scenario session;
    ASSERT_EQ(session.run(std::string("n {F6} t AB{Enter} y {dump drawn.bin} {F10} ") + c.key +
                          " {text ask.txt} y {text missing.txt} x {dump after.bin}")
                  .status,
              0);
    EXPECT_EQ(bottomRow(session, "ask.txt"), std::string("exit(y/n)? to ") + c.target);
    EXPECT_EQ(bottomRow(session, "missing.txt").substr(0, 14), "File not found");
    EXPECT_TRUE(drawingOf(session.read("after.bin")) == drawingOf(session.read("drawn.bin")));

    installSibling(session, c.program);
    const RunResult started = session.run(std::string("n {F10} ") + c.key + " y {text never.txt}");
    EXPECT_EQ(started.status, 0);
    EXPECT_EQ(session.read("../home/started.txt"), std::string(c.program) + "\n");
    EXPECT_FALSE(fs::exists(session.work / "never.txt"));
  }
}

}  // namespace
