// The in-process runs themselves: the program is where the keys leave it, a picture drawn by the
// test is what the next keys work on, and the state snapshot is made from every field list.
#include "program_run.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/display.h"
#include "session/state_fields.h"
#include "session/state_snapshot.h"

namespace {

TEST(ProgramRun, StartsAndWaitsInCursorModeWhenTheKeysAreUsedUp) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.state().page, 1);
  EXPECT_NE(run.text().find("CURSOR MODE     Page 1"), std::string::npos);
}

// A block of colour 2 drawn straight into video memory, kept with "k", is copied with F7: the held
// block holds that picture, and the copy state says a block is held.
TEST(ProgramRun, APictureDrawnByTheTestIsWhatTheNextKeysWorkOn) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("n");
  fillBox(run.machine(), 10, 20, 19, 24, 2);
  run.state().cursorX = run.state().newCursorX = 10;
  run.state().cursorY = run.state().newCursorY = 20;
  run.state().stepY = 1;
  run.more("k {F7} c {Right*9} {Down*4} {F7}");
  ASSERT_EQ(run.status, 0) << run.message;
  const SessionState& s = run.state();
  EXPECT_EQ(s.copy.copyState, CopyState::held);
  EXPECT_EQ(s.figureBlock[0], 20);  // ten pixels of two bits
  EXPECT_EQ(s.figureBlock[1], 5);
  for (int byte = 4; byte < 4 + 3 * 5; ++byte)
    EXPECT_EQ(blockByte(s.figureBlock, byte), byte % 3 == 0 ? 0xA0 : 0xAA) << byte;
}

// Every field that the lists name stands in the snapshot once, and nothing else does.
TEST(StateSnapshot, HoldsEveryListedFieldOnceUnderItsName) {
  Program program;
  std::multiset<std::string> listed;
  forEachField(program.state, [&](std::string_view name, const auto&) { listed.emplace(name); });
  const std::string json = "{" + sessionStateJson(program) + "}";
  std::multiset<std::string> shown;
  for (size_t at = json.find('"'); at != std::string::npos;) {
    const size_t end = json.find('"', at + 1);
    if (json[end + 1] == ':') shown.insert(json.substr(at + 1, end - at - 1));
    const size_t next = json.find_first_of(",}", end + 1);
    at = json.find('"', next);
  }
  EXPECT_EQ(shown, listed);
  for (const std::string& name : listed) EXPECT_EQ(listed.count(name), 1u) << name;
  for (const char* mended : {"markedOption", "stateBeforeMarking", "cursorShown", "optionIndex"})
    EXPECT_EQ(shown.count(mended), 1u) << mended;
}

}  // namespace
