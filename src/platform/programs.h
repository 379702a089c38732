// Leaving the program: for another program file of the home folder, or for the operating system.
#pragma once

#include <string_view>

struct Machine;

// Closes all files and replaces this program by the program file `name` of the home folder,
// started there; error 53 when there is no such file.
[[noreturn]] void runProgram(Machine& m, std::string_view name);
[[noreturn]] void quitProgram(Machine& m);
