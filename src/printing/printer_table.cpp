// Printer tables on disk. The fields are written back to back, each in its double quotes, so a
// reader that takes quoted items finds them again; the zero bytes that a code list may hold are
// dropped by that reader, which makes a pitch of zero bytes only read back as unavailable.
#include "printing/printer_table.h"

#include <cmath>

#include "platform/basic_numbers.h"
#include "platform/disk.h"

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
  p.state.printerSetup = setup;
  return setup;
}

int printerLineByte(const PrinterSetup& setup) {
  const double value = std::round(textToNumber(setup.lineFeedText));
  return !setup.lineFeedText.empty() && value >= 0 && value <= 255 ? static_cast<int>(value) : '\r';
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
