// The files menu (F10): storing and loading screens, the workspace, a drive's directory, deleting
// a file, a fresh drawing, and the ways out of the program, for the operating system or for one
// of the two sibling programs.
#pragma once

struct FunctionRow;

extern const FunctionRow filesRow;
