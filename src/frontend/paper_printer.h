// The paper printer: a 9-pin dot printer on fanfold paper, seen as pictures of its sheets. It
// reads nothing but the bytes a printer receives: characters in the machine's font at 10, 12 or
// 17 per inch, the line steps its escape codes set, form feeds, and the dot-graphics mode (ETX,
// then data bytes of bit 7 and up to seven dots, ETX LF ending a pass, ETX STX leaving it).
// Sheets are 8.5 x 11 inches, or the 14 7/8 inches of wide paper when a job's lines need it, at
// 144 picture pixels an inch: a printed dot is 2 pixels high and 2 or 3 across.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

struct Machine;

constexpr int paperPixelsPerInch = 144;
// The print head starts this far from the left edge and from the top of every sheet.
constexpr double paperMarginInches = 0.25;
constexpr double sheetHeightInches = 11;
constexpr uint8_t paperWhite = 255;
constexpr uint8_t inkBlack = 0;

// A sheet holds black ink on white paper, so a byte a picture pixel, rows top to bottom.
struct Sheet {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

// A job renders this many sheets unless asked for more: a job of nothing but form feeds, or a
// print in a large size, would otherwise fill the disk with pictures. The job itself is kept whole.
constexpr size_t mostSheetsRendered = 500;

// The sheets of one job in order. `lineByte` is the printer table's line byte, which both returns
// the head and feeds a line. A blank sheet comes out only when a sheet with ink follows it, and
// not at all when the lines only ran onto it before a form feed ejected it: a job that ends in
// blank sheets, or puts no ink on paper at all, gives none of them.
std::vector<Sheet> renderJob(std::string_view bytes, int lineByte, size_t mostSheets = mostSheetsRendered);

// The same sheets handed over one at a time as each is finished, for jobs too long to hold. At
// most `mostSheets` are handed over; returns how many more the job has.
size_t renderJobSheets(std::string_view bytes, int lineByte, const std::function<void(Sheet&&)>& sheetDone,
                       size_t mostSheets = mostSheetsRendered);

// The line that tells, on standard output, how many sheets of `job` were left out after the
// `rendered` first, and how to have them.
void tellSheetsLeftOut(const std::filesystem::path& job, size_t rendered, size_t leftOut);

// The picture of a sheet as a PNG file of black and white at its 144 pixels an inch. Raises
// std::runtime_error naming the file and the reason.
void writeSheetPng(const std::filesystem::path& path, const Sheet& sheet);

// What else becomes of a finished job's sheets (its PDF): made at the job's first sheet, given
// each sheet after its picture is written, and finished after the last. A job whose pictures
// cannot all be written drops it unfinished.
struct SheetRecord {
  std::function<void(const Sheet&)> add;
  std::function<void()> finish;
};
using JobRecords = std::function<SheetRecord(const std::filesystem::path& job)>;

// Every job the printer finishes in its folder becomes job-NNNN-1.png, job-NNNN-2.png, ... beside
// job-NNNN.prn, each name written on standard output as it is made, and whatever `records` makes
// of it. `lineByte` tells the line byte of the printer table in use when the job closes.
void attachPaperPrinter(Machine& m, std::function<int()> lineByte, JobRecords records = {});
