// The program's functions, one row each, in the order of their keys. The session reads this table
// and knows no function by name: a new function is one unit of its own and one row here.
#include <array>

#include "edit/copy.h"
#include "edit/text.h"
#include "modify/modification_menu.h"
#include "printing/printer_setup.h"
#include "session/colour.h"
#include "session/cursor.h"
#include "session/function_table.h"

namespace {

// The keys whose functions are still to come: their labels and menu rows, and the common entry.
constexpr FunctionRow printRow{.key = 4,
                               .label = "print",
                               .menuRow = ActiveFunction::print,
                               .continuable = true};
constexpr FunctionRow calculateRow{.key = 5,
                                   .label = "calculate",
                                   .menuRow = ActiveFunction::calculate,
                                   .continuable = true};
constexpr FunctionRow filesRow{.key = 10, .label = "files", .menuRow = ActiveFunction::files};

const std::array<const FunctionRow*, 9> functions{&modsRow,  &setupRow,  &printRow,
                                                  &calculateRow, &textRow, &copyRow,
                                                  &colourRow, &speedRow, &filesRow};

}  // namespace

std::span<const FunctionRow* const> programFunctions() { return functions; }
