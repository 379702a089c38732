// Printer tables on disk. The fields are written back to back, each in its double quotes, so a
// reader that takes quoted items finds them again; the zero bytes that a code list may hold are
// dropped by that reader, which makes a pitch of zero bytes only read back as unavailable.
#include "printing/printer_table.h"

#include <cmath>

#include "platform/basic_numbers.h"
#include "platform/disk.h"
#include "platform/platform_error.h"

namespace {

std::string readName(int16_t number) { return std::string("prntr") + tableDigit(number) + ".tbl"; }
std::string writeName(int16_t number) { return std::string("PRNTR") + tableDigit(number) + ".tbl"; }

std::string tableLine(const PrinterSetup& setup) {
  std::string line = "\"" + setup.printerName + "\"\"" + setup.lineFeedText + "\"\"" +
                     setup.widthText + "\"\"";
  for (size_t k = 0; k < setup.pitchCodes.size(); ++k)
    line += (k == 0 ? "" : "\"\"") + setup.pitchCodes[k];
  return line + "\"";
}

}  // namespace

char tableDigit(int16_t number) { return stringForm(number).back(); }

PrinterSetup readPrinterTable(Program& p, int16_t number) {
  Machine& m = p.machine;
  openFile(m, readName(number), FileMode::Input);
  PrinterSetup setup;
  setup.printerName = readItem(m);
  setup.lineFeedText = readItem(m);
  setup.widthText = readItem(m);
  for (std::string& codes : setup.pitchCodes) codes = readItem(m);
  closeAll(m);
  if (!namesLineByte(setup.lineFeedText)) raiseError(ErrorNumber::badFileMode);
  p.state.printerSetup = setup;
  return setup;
}

// A number too large for the reals is no byte either: reading it would overflow.
bool namesLineByte(std::string_view lineFeedText) {
  if (lineFeedText.find_first_not_of(' ') == std::string_view::npos || !isNumberText(lineFeedText))
    return false;
  const double value = std::round(textToNumber(lineFeedText));
  return value >= 0 && value <= 255;
}

int printerLineByte(const PrinterSetup& setup) {
  if (!namesLineByte(setup.lineFeedText)) return '\r';
  return static_cast<int>(std::round(textToNumber(setup.lineFeedText)));
}

std::string readPrinterName(Program& p, int16_t number) {
  openFile(p.machine, readName(number), FileMode::Input);
  std::string name = readItem(p.machine);
  closeAll(p.machine);
  return name;
}

void writePrinterTable(Program& p, int16_t number, const PrinterSetup& setup) {
  openFile(p.machine, writeName(number), FileMode::Output);
  printToChannel(p.machine, tableLine(setup));
  endPrintStatement(p.machine);
  closeAll(p.machine);
}
