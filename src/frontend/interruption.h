// Ctrl-C in the terminal. The program ends between two of its steps, where it next asks its front
// end for a key, so that whoever catches the end can keep the drawing first, as closing the window
// does; the status is then the 130 of an interrupted program. A second Ctrl-C before that ends the
// program at once, for a program that no longer asks for keys.
#pragma once

struct Machine;

// Thrown from the front end's calls after Ctrl-C.
struct Interrupted {};

constexpr int interruptedStatus = 130;

// Takes Ctrl-C for the machine's front end, which must be attached already.
void endAtInterruption(Machine& m);
