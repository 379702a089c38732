// The one error trap. Every failure of a platform operation arrives here with its number and the
// step where it happened: a few expected failures are passed over, the erase-only capture is
// retried on a smaller area, and everything else is reported on the screen, after which the
// command loop resumes with the drawing as it was last accepted.
#pragma once

#include <cstdint>

#include "platform/platform_error.h"
#include "session/session_state.h"

// The steps that the trap treats on their own; every other step is `none`.
enum class Step {
  none,
  settingsFileRead,
  figureSaveListing,
  figureLoadListing,
  printerTableListing,
  printerDefaultsRead,
  defaultsFileRead,
  zoomBlock,
  eraseCapture,
};

enum class TrapAnswer { continueAfter, retry };

// Continues after the step or asks for it to be retried; otherwise resumes the command loop or
// ends the program by throwing.
TrapAnswer handleError(Program& p, ErrorNumber number, Step step);

// Runs one step under the trap.
template <typename Action>
void trapStep(Program& p, Step step, Action&& action) {
  for (;;) {
    try {
      action();
      return;
    } catch (const PlatformError& error) {
      if (handleError(p, error.number, step) == TrapAnswer::continueAfter) return;
    }
  }
}
