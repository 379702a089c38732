// The speaker: the beep of an 800 Hz tone for about a quarter of a second, played by the front end.
#pragma once

struct Machine;

void beep(Machine& m);
