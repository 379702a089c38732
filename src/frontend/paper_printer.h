// The paper printer: a 9-pin dot printer on fanfold paper, seen as pictures of its sheets. It
// reads nothing but the bytes a printer receives: characters in the machine's font at 10, 12 or
// 17 per inch, the line steps its escape codes set, form feeds, and the dot-graphics mode (ETX,
// then data bytes of bit 7 and up to seven dots, ETX LF ending a pass, ETX STX leaving it).
// Sheets are 8.5 x 11 inches, or the 14 7/8 inches of wide paper when a job's lines need it, at
// 144 picture pixels an inch: a printed dot is 2 pixels high and 2 or 3 across.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "frontend/screen_picture.h"

struct Machine;

constexpr int paperPixelsPerInch = 144;
// The print head starts this far from the left edge and from the top of every sheet.
constexpr double paperMarginInches = 0.25;
constexpr double sheetHeightInches = 11;
constexpr uint32_t paperWhite = 0xFFFFFF;
constexpr uint32_t inkBlack = 0x000000;

// The sheets of one job in order. `lineByte` is the printer table's line byte, which both returns
// the head and feeds a line. A job that never puts ink on paper nor feeds a sheet out gives none.
std::vector<Picture> renderJob(std::string_view bytes, int lineByte);

// The same sheets handed over one at a time as each is finished, for jobs too long to hold.
void renderJobSheets(std::string_view bytes, int lineByte, const std::function<void(Picture&&)>& sheetDone);

// Every job the printer finishes in its folder becomes job-NNNN-1.png, job-NNNN-2.png, ... beside
// job-NNNN.prn, each name written on standard output as it is made. `lineByte` tells the line
// byte of the printer table in use when the job closes.
void attachPaperPrinter(Machine& m, std::function<int()> lineByte);
