// The printer spool. A printer fault set for testing makes every byte fail with the printer's
// status error, as a printer that is switched off, jammed or out of paper would.
#include "platform/printer.h"

#include <string>
#include <utility>

#include "platform/display.h"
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

// The file a new job goes to: the next spool file, or the one file every job is appended to.
std::filesystem::path newJobPath(const Printer& printer) {
  if (!printer.appendFile.empty()) return printer.appendFile;
  std::error_code error;
  std::filesystem::create_directories(printer.spoolFolder, error);
  return nextJobPath(printer.spoolFolder);
}

void startJobFile(Printer& printer) {
  const std::filesystem::path path = newJobPath(printer);
  printer.job = std::fopen(path.c_str(), "ab");
  if (!printer.job) raiseError(ErrorNumber::deviceUnavailable);
  if (printer.appendFile.empty()) printer.jobPath = path;
}

void tellJobClosed(Machine& m, const std::filesystem::path& path) {
  if (!path.empty() && m.frontEnd.printerJobClosed) m.frontEnd.printerJobClosed(m, path);
}

// The rows of the text screen with their trailing blanks left off, then the page is fed out.
std::string textScreenPage(const Display& display) {
  std::string page;
  for (int row = 0; row < textRows; ++row) {
    std::string line;
    for (int column = 0; column < textBufferColumns; ++column) {
      const uint8_t code = display.textBuffer[row * textBufferColumns + column];
      line += static_cast<char>(code == 0 ? ' ' : code);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    page += line + "\r\n";
  }
  return page + "\f";
}

// The graphics screen in the dot-graphics form of the printer: a pass carries four bit columns
// of video memory, rightmost byte column first and its right half before its left, along the
// line from pixel row 0 to 199, each row as two dots so that the picture keeps its shape. A data
// byte is 128 and the four bits, the leftmost in bit 3.
std::string dotScreenPage(const Display& display) {
  constexpr char lineStep = 8;
  constexpr std::string_view passEnd = "\x03\n";
  std::string page = std::string("\x1b%C060\x1b%9") + lineStep + "\x03" + std::string(passEnd);
  for (int column = 79; column >= 0; --column)
    for (const int shift : {0, 4}) {
      for (int y = 0; y < 200; ++y) {
        const int bits = (display.memory[rowOffset(y) + column] >> shift) & 0x0F;
        page += std::string(2, static_cast<char>(0x80 | bits));
      }
      page += passEnd;
    }
  return page + "\x03\x02\f";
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
  tellJobClosed(m, std::exchange(m.printer.jobPath, {}));
}

void printScreen(Machine& m) {
  Printer& printer = m.printer;
  if (printer.fault != PrinterFault::None) return;
  const std::string page = m.display.mode == 0 ? textScreenPage(m.display) : dotScreenPage(m.display);
  if (printer.job) std::fflush(printer.job);
  const std::filesystem::path path = newJobPath(printer);
  std::FILE* job = std::fopen(path.c_str(), "ab");
  if (!job) return;
  if (std::fwrite(page.data(), 1, page.size(), job) == page.size()) printer.bytesSent += page.size();
  std::fclose(job);
  if (printer.appendFile.empty()) tellJobClosed(m, path);
}
