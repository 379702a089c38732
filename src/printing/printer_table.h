// Printer tables: one small text file a printer, "PRNTR" and a digit and ".tbl", holding the six
// quoted fields of a PrinterSetup on one line with no commas between them. The printer number
// picks its file by the last character of its decimal text, so any number names one of the ten
// files and 12 shares the file of 2.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "session/session_state.h"

// The digit that names the table of `number`: "2" for 2 and 12, "3" for -3, "0" for 10.
char tableDigit(int16_t number);

// Reads the six fields of the table of `number` and keeps them as the state's printerSetup. A
// missing file is error 53, a table cut short error 62, one whose line feed names no byte error
// 54: the error trap judges them, and the state keeps the setup it had.
PrinterSetup readPrinterTable(Program& p, int16_t number);

// True when a line feed field names the one byte that ends a printed line: a number that rounds
// to 0..255. The add dialogue asks again for any other answer.
bool namesLineByte(std::string_view lineFeedText);

// The byte that ends a printed line on the printer of `setup`: its line byte, or 13 when the
// table holds none.
int printerLineByte(const PrinterSetup& setup);

// The first field alone, for the listing of the tables.
std::string readPrinterName(Program& p, int16_t number);

// Creates or replaces the table of `number`, ended by the end-of-file byte on closing.
void writePrinterTable(Program& p, int16_t number, const PrinterSetup& setup);
