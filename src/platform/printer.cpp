// The printer spool. A printer fault set for testing makes every byte fail with the printer's
// status error, as a printer that is switched off, jammed or out of paper would.
#include "platform/printer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

#include "platform/display.h"
#include "platform/machine.h"
#include "platform/platform_error.h"

namespace {

// The job number in a spool file's name: job-0042.prn, its sheets job-0042-1.png and so on, its
// job-0042.pdf; 0 for any other name.
int64_t jobNumberOf(const std::string& name) {
  constexpr std::string_view prefix = "job-";
  if (!name.starts_with(prefix)) return 0;
  size_t end = prefix.size();
  while (end < name.size() && end < prefix.size() + 18 && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
  if (end == prefix.size() || end == name.size() || (name[end] != '.' && name[end] != '-')) return 0;
  return std::stoll(name.substr(prefix.size(), end - prefix.size()));
}

// A new job takes the number after the highest the folder or this run has seen, so that no job
// is ever added to another's file or given the number of one whose pictures are still there.
// Past job-9999 the number widens. The file is made at once, and a number that another program
// took meanwhile is passed over.
std::filesystem::path nextJobPath(Printer& printer) {
  int64_t highest = printer.lastJobNumber;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(printer.spoolFolder, error))
    highest = std::max(highest, jobNumberOf(entry.path().filename().string()));
  for (;;) {
    char name[40];
    std::snprintf(name, sizeof name, "job-%04lld.prn", static_cast<long long>(++highest));
    const std::filesystem::path path = printer.spoolFolder / name;
    errno = 0;
    if (std::FILE* made = std::fopen(path.c_str(), "wbx")) {
      std::fclose(made);
      printer.lastJobNumber = highest;
      return path;
    }
    if (errno != EEXIST) return path;  // the caller's open fails and says why
  }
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
std::filesystem::path newJobPath(Printer& printer) {
  if (!printer.appendFile.empty()) return printer.appendFile;
  std::error_code error;
  std::filesystem::create_directories(printer.spoolFolder, error);
  return nextJobPath(printer);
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
