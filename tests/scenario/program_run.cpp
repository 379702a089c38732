// In-process runs: the same start-up, command loop and key scripts as the program binary, with
// the home folder's drives mapped as the command line maps them.
#include "program_run.h"

#include <gtest/gtest.h>

#include <memory>

#include "../unit/test_support.h"
#include "frontend/key_script.h"
#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "session/command_loop.h"
#include "session/startup.h"
#include "session/state_snapshot.h"

namespace {

// Each call builds a fresh script and attaches it to the machine, so start and more can play one
// set of keys after another on the same program.
void playKeys(Program& program, std::string_view keys, const std::filesystem::path& work) {
  auto script = std::make_shared<KeyScript>();
  script->items = parseKeyScript(keys);
  script->baseFolder = work;
  script->programState = [&program] { return sessionStateJson(program); };
  // Holds the state by reference, so each call gives the cursor position and step of that moment,
  // not those at attachment.
  script->cursorView = [&s = program.state] { return CursorView{s.cursorX, s.cursorY, s.stepX, s.stepY}; };
  attachKeyScript(program.machine, script);
}

}  // namespace

ProgramRun::ProgramRun(const Scenario& on) : scenario(on) {
  mapStandardDrives(program->machine.disk, scenario.home);
  program->machine.printer.spoolFolder = scenario.home / "printer";
}

void ProgramRun::start(std::string_view keys) {
  playKeys(*program, keys, scenario.work);
  try {
    runSession(*program, [this] { startUp(*program); });
  } catch (const ProgramEnd& end) {
    // Status leaves its initial -1 only here and in more, so a session that returned without
    // ProgramEnd would not pass for a 0.
    status = end.status;
    message = end.message;
  }
}

void ProgramRun::more(std::string_view keys) {
  // Also stops a call before start, when status is still -1. A failed ASSERT returns from this
  // function only: the calling test goes on, with no keys played.
  ASSERT_EQ(status, 0) << "the program has ended: " << message;
  ASSERT_TRUE(pollingForCommand(program->machine)) << "the program is not in cursor mode";
  playKeys(*program, keys, scenario.work);
  try {
    // Goes in at the key polling instead of through startUp, so the session continues from the
    // state the test has left or changed.
    runSession(*program, [] { resumeAt(ResumePoint::pollKeys); });
  } catch (const ProgramEnd& end) {
    status = end.status;
    message = end.message;
  }
}

std::string ProgramRun::text() const { return screenText(program->machine); }
