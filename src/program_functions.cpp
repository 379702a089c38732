// The program's functions, one row each, in the order of their keys. The session reads this table
// and knows no function by name: a new function is one unit of its own and one row here.
#include <array>

#include "calculate/area_mass.h"
#include "edit/copy.h"
#include "edit/text.h"
#include "files/files_menu.h"
#include "modify/modification_menu.h"
#include "printing/drawing_print.h"
#include "printing/printer_setup.h"
#include "session/colour.h"
#include "session/cursor.h"
#include "session/function_table.h"

namespace {

const std::array<const FunctionRow*, 9> functions{&modsRow,    &setupRow, &printRow,
                                                  &calculateRow, &textRow, &copyRow,
                                                  &colourRow,  &speedRow, &filesRow};

}  // namespace

std::span<const FunctionRow* const> programFunctions() { return functions; }
