// The PDF of a job's sheets. Each sheet's ink becomes a 1-bit stencil, painted in black through
// cairo's mask at half a point a pixel, with the nearest-neighbour filter so that the PDF says
// not to smooth it; the white of the paper is the page's own. The file is written under a
// name of its own and renamed into place when whole, so that a print command never sees half a PDF.
#include "frontend/paper_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <bit>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "frontend/print_command.h"

namespace fs = std::filesystem;

struct PaperPdf {
  fs::path path, partPath;
  std::FILE* file = nullptr;
  int writeErrno = 0;
  bool dropped = false;
  cairo_surface_t* surface = nullptr;
};

namespace {

constexpr double pointsPerPixel = 72.0 / paperPixelsPerInch;

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* pdf = static_cast<PaperPdf*>(closure);
  if (pdf->dropped) return CAIRO_STATUS_SUCCESS;
  if (std::fwrite(data, 1, length, pdf->file) == length) return CAIRO_STATUS_SUCCESS;
  pdf->writeErrno = errno;
  return CAIRO_STATUS_WRITE_ERROR;
}

[[noreturn]] void failWriting(PaperPdf& pdf, const std::string& reason) {
  throw std::runtime_error("cannot write " + pdf.path.string() + ": " + reason);
}

std::string cairoReason(const PaperPdf& pdf, cairo_status_t status) {
  return pdf.writeErrno ? std::strerror(pdf.writeErrno) : cairo_status_to_string(status);
}

// PDF dates as cairo takes them, in the local time of the machine that printed.
std::string isoDate(std::time_t made) {
  std::tm local{};
  localtime_r(&made, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// Cairo's 1-bit surfaces pack 32 pixels a word in the machine's byte order, the first pixel in
// the low bit on a little-endian machine and in the high bit on a big-endian one.
cairo_surface_t* stencilOf(const Sheet& sheet) {
  cairo_surface_t* stencil = cairo_image_surface_create(CAIRO_FORMAT_A1, sheet.width, sheet.height);
  cairo_surface_flush(stencil);
  unsigned char* data = cairo_image_surface_get_data(stencil);
  const int stride = cairo_image_surface_get_stride(stencil);
  for (int y = 0; y < sheet.height; ++y) {
    auto* words = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    const uint8_t* row = &sheet.pixels[size_t(y) * sheet.width];
    for (int x = 0; x < sheet.width; ++x)
      if (row[x] == inkBlack)
        words[x >> 5] |= std::endian::native == std::endian::little ? 1u << (x & 31) : 0x80000000u >> (x & 31);
  }
  cairo_surface_mark_dirty(stencil);
  return stencil;
}

bool holdsInk(const Sheet& sheet) {
  for (const uint8_t pixel : sheet.pixels)
    if (pixel == inkBlack) return true;
  return false;
}

void paintInk(cairo_surface_t* surface, const Sheet& sheet) {
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, pointsPerPixel, pointsPerPixel);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_surface_t* stencil = stencilOf(sheet);
  cairo_pattern_t* mask = cairo_pattern_create_for_surface(stencil);
  cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_surface_destroy(stencil);
  cairo_show_page(cr);
  cairo_destroy(cr);
}

void closeAndRemove(PaperPdf& pdf) {
  if (pdf.file) std::fclose(std::exchange(pdf.file, nullptr));
  std::error_code ignored;
  fs::remove(pdf.partPath, ignored);
}

}  // namespace

void PaperPdfDrop::operator()(PaperPdf* pdf) const {
  if (pdf->surface) {
    pdf->dropped = true;
    cairo_surface_destroy(pdf->surface);
    closeAndRemove(*pdf);
  }
  delete pdf;
}

PaperPdfFile startPaperPdf(const fs::path& path, const std::string& title, std::time_t made) {
  PaperPdfFile pdf(new PaperPdf);
  pdf->path = path;
  pdf->partPath = fs::path(path.string() + ".part");
  errno = 0;
  pdf->file = std::fopen(pdf->partPath.c_str(), "wb");
  if (!pdf->file) failWriting(*pdf, std::strerror(errno));
  pdf->surface = cairo_pdf_surface_create_for_stream(writeBytes, pdf.get(), 612, 792);
  const std::string date = isoDate(made);
  cairo_pdf_surface_set_metadata(pdf->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(pdf->surface, CAIRO_PDF_METADATA_CREATOR, "MERIGRAF");
  cairo_pdf_surface_set_metadata(pdf->surface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
  cairo_pdf_surface_set_metadata(pdf->surface, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
  return pdf;
}

// A blank sheet is a page with nothing painted on it.
void addPaperPdfPage(PaperPdf& pdf, const Sheet& sheet) {
  cairo_pdf_surface_set_size(pdf.surface, sheet.width * pointsPerPixel, sheet.height * pointsPerPixel);
  if (holdsInk(sheet)) {
    paintInk(pdf.surface, sheet);
  } else {
    cairo_t* cr = cairo_create(pdf.surface);
    cairo_show_page(cr);
    cairo_destroy(cr);
  }
  if (const cairo_status_t status = cairo_surface_status(pdf.surface)) failWriting(pdf, cairoReason(pdf, status));
}

void finishPaperPdf(PaperPdf& pdf) {
  cairo_surface_finish(pdf.surface);
  const cairo_status_t status = cairo_surface_status(pdf.surface);
  cairo_surface_destroy(std::exchange(pdf.surface, nullptr));
  // The last bytes reach the disk only at the close, so a full disk may show only there.
  errno = 0;
  const bool closed = std::fclose(std::exchange(pdf.file, nullptr)) == 0;
  const std::string reason = status ? cairoReason(pdf, status) : closed ? "" : std::strerror(errno);
  std::error_code error;
  if (reason.empty()) fs::rename(pdf.partPath, pdf.path, error);
  if (reason.empty() && !error) return;
  closeAndRemove(pdf);
  failWriting(pdf, reason.empty() ? error.message() : reason);
}

std::time_t jobTime(const fs::path& job) {
  std::error_code error;
  const fs::file_time_type written = fs::last_write_time(job, error);
  if (error) return std::time(nullptr);
  return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
}

JobRecords jobPdfs(std::vector<std::string> printCommand) {
  return [printCommand](const fs::path& job) {
    fs::path path = job;
    path.replace_extension(".pdf");
    std::shared_ptr<PaperPdf> pdf = startPaperPdf(path, job.stem().string(), jobTime(job));
    SheetRecord record;
    record.add = [pdf](const Sheet& sheet) { addPaperPdfPage(*pdf, sheet); };
    record.finish = [pdf, path, printCommand] {
      finishPaperPdf(*pdf);
      std::cout << "Saved " << path.string() << std::endl;
      if (!printCommand.empty()) startPrintCommand(printCommand, path);
    };
    return record;
  };
}
