// The set-up function (F3): reviews one printer table, lists the tables and chooses the printer
// to use, saves that choice as the default printer, and describes a new printer in a dialogue of
// questions that ends in its table file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct FunctionRow;
struct Program;

extern const FunctionRow setupRow;

// The bytes of a code list typed as decimal numbers between single blanks: every blank ends a
// piece, an empty or non-numeric piece is 0, and a code outside 0..255 is error 5.
std::string codeList(std::string_view text);

// Creates or replaces mergf.dft with the number in print form.
void writeDefaultPrinter(Program& p, int16_t number);
