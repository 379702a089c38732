// The printer spool. A printer fault set for testing makes every byte fail with the printer's
// status error, as a printer that is switched off, jammed or out of paper would.
#include "platform/printer.h"

#include <string>

#include "platform/machine.h"
#include "platform/platform_error.h"

namespace {

std::filesystem::path nextJobPath(const std::filesystem::path& folder) {
  int highest = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 12 && name.starts_with("job-") && name.ends_with(".prn"))
      highest = std::max(highest, std::atoi(name.substr(4, 4).c_str()));
  }
  char name[32];
  std::snprintf(name, sizeof name, "job-%04d.prn", highest + 1);
  return folder / name;
}

ErrorNumber faultError(PrinterFault fault) {
  switch (fault) {
    case PrinterFault::Timeout: return ErrorNumber::deviceTimeout;
    case PrinterFault::Fault: return ErrorNumber::deviceFault;
    case PrinterFault::Paper:
    case PrinterFault::None: break;
  }
  return ErrorNumber::outOfPaper;
}

void startJobFile(Printer& printer) {
  std::filesystem::path path = printer.appendFile;
  if (path.empty()) {
    std::error_code error;
    std::filesystem::create_directories(printer.spoolFolder, error);
    path = nextJobPath(printer.spoolFolder);
  }
  printer.job = std::fopen(path.c_str(), "ab");
  if (!printer.job) raiseError(ErrorNumber::deviceUnavailable);
}

}  // namespace

void openPrinterJob(Machine& m) { m.printer.jobOpen = true; }

void sendToPrinter(Machine& m, std::string_view bytes) {
  Printer& printer = m.printer;
  if (bytes.empty()) return;
  if (printer.fault != PrinterFault::None) raiseError(faultError(printer.fault));
  if (!printer.jobOpen) raiseError(ErrorNumber::badFileNumber);
  if (!printer.job) startJobFile(printer);
  if (std::fwrite(bytes.data(), 1, bytes.size(), printer.job) != bytes.size()) raiseError(ErrorNumber::deviceIoError);
  printer.bytesSent += bytes.size();
}

void closePrinterJob(Machine& m) {
  m.printer.jobOpen = false;
  if (!m.printer.job) return;
  std::fclose(m.printer.job);
  m.printer.job = nullptr;
}
