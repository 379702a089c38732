// The modification menu (F1): the controller of the figure modifications, which collects the
// points that an operation needs across several returns to the command loop.
#pragma once

struct FunctionRow;
struct Program;

extern const FunctionRow modsRow;

// Takes the point the controller waits for, or shows the option line and starts the chosen
// option. F1 and Enter both come here while the menu waits.
void modsContinue(Program& p);
