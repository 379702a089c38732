// The job's PDF in the browser build, which has no cairo: there is none. The sheets are pictures
// alone, a PDF asked of the converter is refused with the reason, and a print command, which
// would have nothing to print, is said to go unused.
#include <ctime>
#include <iostream>
#include <stdexcept>

#include "frontend/paper_pdf.h"

void PaperPdfDrop::operator()(PaperPdf*) const {}

PaperPdfFile startPaperPdf(const std::filesystem::path& path, const std::string&, std::time_t) {
  throw std::runtime_error("cannot write " + path.string() + ": this build of the program makes no PDF");
}

// Never reached: no PDF is ever started.
void addPaperPdfPage(PaperPdf&, const Sheet&) {}
void finishPaperPdf(PaperPdf&) {}

std::time_t jobTime(const std::filesystem::path&) { return std::time(nullptr); }

JobRecords jobPdfs(std::vector<std::string> printCommand) {
  if (!printCommand.empty())
    std::cerr << "merigraf: this build of the program makes no PDF of the printer's jobs, so the print command "
                 "is not used\n";
  return {};
}
