// The beep is counted by the machine, so a run without sound still shows how often it beeped.
#include "platform/tone.h"

#include "platform/machine.h"

void beep(Machine& m) {
  ++m.beeps;
  if (m.frontEnd.beep) m.frontEnd.beep(m);
}
