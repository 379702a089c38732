// The signal handler only counts: the program's steps see the count when they ask for a key. The
// count is the one thing a handler may share with the program, so it is a global of this unit.
#include "frontend/interruption.h"

#include <csignal>
#include <optional>
#include <string>
#include <utility>

#include "platform/machine.h"

namespace {

volatile std::sig_atomic_t interruptions = 0;

// The second Ctrl-C is the terminal's own again: the program ends with the signal.
extern "C" void countInterruption(int signal) {
  const bool first = interruptions == 0;
  interruptions = interruptions + 1;
  if (first) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void endIfInterrupted() {
  if (interruptions) throw Interrupted{};
}

}  // namespace

void endAtInterruption(Machine& m) {
  auto takeKey = std::move(m.frontEnd.takeKey);
  auto idleWait = std::move(m.frontEnd.idleWait);
  m.frontEnd.takeKey = [takeKey](Machine& machine) -> std::optional<std::string> {
    endIfInterrupted();
    return takeKey(machine);
  };
  m.frontEnd.idleWait = [idleWait](Machine& machine) {
    endIfInterrupted();
    idleWait(machine);
  };
  struct sigaction action {};
  action.sa_handler = countInterruption;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}
