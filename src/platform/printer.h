// The emulated parallel printer "LPT1:". Each job, from open to close, goes to a file of its own
// in the home folder's printer spool (or is appended to one chosen file), byte for byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

struct Machine;

enum class PrinterFault { None, Timeout, Fault, Paper };

struct Printer {
  std::filesystem::path spoolFolder;  // jobs become job-NNNN.prn here
  std::filesystem::path appendFile;   // when set, every job is appended to this file instead
  PrinterFault fault = PrinterFault::None;
  uint64_t bytesSent = 0;
  bool jobOpen = false;
  std::FILE* job = nullptr;  // made at the job's first byte, so a job that sent nothing leaves no file
  std::filesystem::path jobPath;  // the spool file of the open job; empty when appending
  int64_t lastJobNumber = 0;      // the highest job number this run has given
};

void openPrinterJob(Machine& m);
void sendToPrinter(Machine& m, std::string_view bytes);
// The front end hears of a finished job in the spool folder; appended jobs are not told.
void closePrinterJob(Machine& m);

// The platform's own print of the screen, what the print-screen key does at any moment: the
// screen goes to the printer as one page of a job of its own, beside any job the program has
// open. A graphics screen prints as a dot picture, the text screen as its characters. Like the
// PC's, it gives up quietly on a printer that does not answer; the program never learns of it.
void printScreen(Machine& m);
