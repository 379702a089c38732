// The modification menu (F1): the controller of the figure modifications, which collects the
// points that an operation needs across several returns to the command loop.
#pragma once

struct FunctionRow;

extern const FunctionRow modsRow;
