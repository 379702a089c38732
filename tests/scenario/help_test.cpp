// Whole-program sessions of the help viewer: a section found by its key and shown on the text
// screen page by page, the pause at the end, and the drawing screen rebuilt afterwards, also when
// the key or the whole help file is missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program_run.h"
#include "platform/display.h"
#include "scenario.h"

namespace {

const std::string pausePrompt = std::string(24, ' ') + "Press any key to continue";

// A help file whose F6 section has 30 lines and whose F7 section, the last, ends without a line
// end.
std::string longHelp() {
  std::string help = "hel - size\r\nF6 TEXT 1\r\n";
  for (int n = 2; n <= 30; ++n) help += " text " + std::to_string(n) + "\r\n";
  return help + "F7 COPY 1\r\n copy 2";
}

double machineNumber(const std::string& state, const std::string& name) {
  return stateNumber(state.substr(state.find("\"machine\"")), name);
}

TEST(Help, ASectionOf30LinesPausesAfter23AndScrollsTheRest) {
  Scenario session;
  session.write("../home/vesk.hlp", longHelp());
  ASSERT_EQ(session.run("n {F6} h {text first.txt} x {text last.txt} x {text back.txt} {state s.json}")
                .status,
            0);
  const auto first = session.textRows("first.txt");
  EXPECT_EQ(first[0], "F6 TEXT 1");
  EXPECT_EQ(first[22], " text 23");
  EXPECT_EQ(first[23], "");
  EXPECT_EQ(first[24], pausePrompt);
  const auto last = session.textRows("last.txt");
  EXPECT_EQ(last[0], " text 8");
  EXPECT_EQ(last[22], " text 30");
  EXPECT_EQ(last[23], "");
  EXPECT_EQ(last[24], pausePrompt);
  EXPECT_EQ(bottomRow(session, "back.txt").substr(0, 6), "TEXT:t");
  EXPECT_EQ(machineNumber(session.state("s.json"), "screenMode"), 1);
}

struct SectionCase {
  const char* what;
  std::string help;
  const char* keys;
  std::vector<std::string> rows;  // rows 1 to 24 up to the last that shows text
};

TEST(Help, TheSectionEndsBeforeTheNextFOrAtTheEndOfTheFile) {
  const SectionCase cases[] = {
      {"the last section", longHelp(), "{F7} h", {"F7 COPY 1", " copy 2"}},
      {"a key no line begins with", "hel\r\nF6 TEXT\r\n", "{F7} h", {}},
      {"a line beginning with F ends the section", "F6 TEXT\r\nFirst\r\n", "{F6} h", {"F6 TEXT"}},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario session;
    session.write("../home/vesk.hlp", c.help);
    ASSERT_EQ(session.run(std::string("n ") + c.keys + " {text t.txt}").status, 0);
    const auto rows = session.textRows("t.txt");
    EXPECT_EQ(rows[24], pausePrompt);
    std::vector<std::string> shown(rows.begin(), rows.begin() + 24);
    while (!shown.empty() && shown.back().empty()) shown.pop_back();
    EXPECT_EQ(shown, c.rows);
  }
}

// The key of a menu's help is the first three characters of its help entry: "F10" is not the
// section "F1 " that comes first in the file.
TEST(Help, TheShippedHelpHasTheSectionOfEveryMenu) {
  Scenario session;
  ASSERT_EQ(session.run("n {F6} h {text f6.txt} x n {F7} h {text f7.txt} x n "
                        "{F10} h {text f10.txt} x {text back.txt}")
                .status,
            0);
  EXPECT_EQ(session.textRows("f6.txt")[0], "F6 TEXT - writing on the drawing (key F6)");
  EXPECT_EQ(session.textRows("f7.txt")[0], "F7 COPY - copy and move (key F7)");
  const auto files = session.textRows("f10.txt");
  EXPECT_EQ(files[0], "F10 FILES - screens and files (key F10)");
  EXPECT_EQ(files[1].substr(0, 5), "  s  ");
  EXPECT_EQ(bottomRow(session, "back.txt").substr(0, 16), "FILES: sotwdkpfe");
}

TEST(Help, AMissingHelpFileIsNotFoundOverTheDrawingScreen) {
  Scenario session;
  session.write("../home/vesk.hlp", "");
  std::filesystem::remove(session.home / "vesk.hlp");
  ASSERT_EQ(session.run("n {F7} h {text t.txt} {state s.json} x {text after.txt}").status, 0);
  const auto rows = session.textRows("t.txt");
  EXPECT_EQ(rows[24].substr(0, 14), "File not found");
  EXPECT_EQ(machineNumber(session.state("s.json"), "screenMode"), 1);
  EXPECT_EQ(bottomRow(session, "after.txt").substr(0, 22), "CURSOR MODE     Page 1");
}

std::vector<uint8_t> drawingRows(const Machine& m) {
  std::vector<uint8_t> rows;
  for (int y = 0; y < 192; ++y)
    rows.insert(rows.end(), m.display.memory.begin() + rowOffset(y),
                m.display.memory.begin() + rowOffset(y) + 80);
  return rows;
}

// What was drawn and not stored is gone after the help: the stored page comes back, or an empty
// screen while no page was ever stored.
TEST(Help, TheDrawingComesBackFromTheStoredPage) {
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored);
    Scenario session;
    ProgramRun run(session);
    run.start("n");
    if (stored) run.more("{F6} t AB{Enter} y");
    EXPECT_EQ(run.state().pagesValid, stored ? 1 : 0);
    const std::vector<uint8_t> before = drawingRows(run.machine());
    setPixel(run.machine(), 10, 10, 2);
    run.more("{F6} h x {Esc}");
    EXPECT_EQ(run.machine().display.mode, 1);
    EXPECT_EQ(drawingRows(run.machine()), before);
  }
}

}  // namespace
