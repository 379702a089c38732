// The whole program in this process: started on a scenario's home folder, driven by key scripts,
// and stopped when the keys are used up, with its state, video memory, printer and files open to
// the test. A test can set up any situation by assigning fields between two runs of keys.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "scenario.h"
#include "session/session_state.h"

struct ProgramRun {
  const Scenario& scenario;
  std::unique_ptr<Program> program = std::make_unique<Program>();
  int status = -1;      // how the last run of keys ended: 0 when they were used up
  std::string message;  // the platform's message when the program ended on an error

  explicit ProgramRun(const Scenario& on);

  // Starts the program and plays the keys; returns when the program waits for a key with none
  // left, or ends.
  void start(std::string_view keys);
  // Plays more keys in cursor mode: the keys before must have left the program polling for a
  // command, where it goes on.
  void more(std::string_view keys);

  SessionState& state() { return program->state; }
  Machine& machine() { return program->machine; }
  // The rows of text on the screen now, as {text} would write them.
  std::string text() const;
};
