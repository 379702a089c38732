// A printer job's sheets as a PDF to print from: one page a sheet at the paper's true size, the
// sheet's dots a 1-bit image at their 144 an inch, which viewers and printers draw as sharp
// squares at any zoom. Written by cairo; the browser build has no cairo and leaves this unit out.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/paper_printer.h"

struct PaperPdf;

// Dropping a PDF that was not finished leaves no file behind.
struct PaperPdfDrop {
  void operator()(PaperPdf* pdf) const;
};
using PaperPdfFile = std::unique_ptr<PaperPdf, PaperPdfDrop>;

// Starts the PDF that becomes `path` when finished, titled `title`, made at `made` (the job's
// time, so that the same job always makes the same PDF).
PaperPdfFile startPaperPdf(const std::filesystem::path& path, const std::string& title, std::time_t made);
void addPaperPdfPage(PaperPdf& pdf, const Sheet& sheet);
// Writes the rest and puts the file in place. Raises std::runtime_error naming the file and the
// reason; nothing is left at `path` then.
void finishPaperPdf(PaperPdf& pdf);

// When the job was printed: the last change of its file.
std::time_t jobTime(const std::filesystem::path& job);

// What makes every finished job's job-NNNN.pdf beside its sheets, titled with the job's name and
// named on standard output, and hands it to the print command when there is one.
JobRecords jobPdfs(std::vector<std::string> printCommand);
