// The printer tables that come with the program, printed on the paper printer: a ring that is
// round on the monitor prints round in every size of both tables and both screen modes, and a
// print's sheets end with the last that holds ink.
//
// Why the tables' line steps are what they are. The drawing print lays each screen column along
// the paper as repeatFactor lines and each screen row across it as screenMode x repeatFactor
// characters, so a pixel prints repeatFactor x step long and screenMode x repeatFactor / cpi
// wide. On the 4:3 monitor a pixel is 5 wide to 6 high in the 320-pixel mode and 5 to 12 in the
// 640-pixel mode; both ask for the same step, 5 / (6 x cpi) inch, whatever the repeat factor:
//   17 cpi: 5/102 inch, 10.6/216: ESC 3 11, 11/216 inch, prints 3.9 % long (4.9 % on a printer
//           whose condensed pitch is really 17.16 an inch); 10/216 would be 5.6 % short.
//   12 cpi: 5/72 inch, exactly 15/216: ESC 3 15.
//   10 cpi: 1/12 inch, exactly 18/216: ESC 3 18.
// ESC 3 n, n/216 inch, is the finest line step of the 9-pin printers of the time (the Epson FX
// and the many that follow its codes); ESC P, SI, DC2 and ESC M choose the pitches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../unit/paper_sheets.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "printing/printer_table.h"
#include "program_run.h"
#include "scenario.h"
#include "session/cursor_image.h"

namespace fs = std::filesystem;

namespace {

// The three pitch codes of both shipped tables: the pitch, then the line step.
const std::string shippedPitchCodes[] = {"\x1bP\x0f\x1b\x33\x0b", "\x12\x1bM\x1b\x33\x0f", "\x12\x1bP\x1b\x33\x12"};

TEST(ShippedTables, HoldTheLineStepsThatPrintPixelsInTheirShape) {
  for (const char* table : {"prntr1.tbl", "prntr2.tbl"}) {
    Program program;
    mapStandardDrives(program.machine.disk, MERIGRAF_DATA);
    const PrinterSetup setup = readPrinterTable(program, table[5] - '0');
    for (int pitch = 0; pitch < 3; ++pitch)
      EXPECT_EQ(setup.pitchCodes[pitch], shippedPitchCodes[pitch]) << table << " " << pitch + 1;
  }
}

int pixelHeightOnMonitor(int mode) { return mode == 1 ? 6 : 12; }

// A ring round on the monitor, 2 pixel rows thick, in the last colour (the solid block of the
// default symbols), alone on the screen and in the picture's bottom row.
void drawRing(ProgramRun& run, int centreX, int centreY, double radius) {
  Machine& m = run.machine();
  const int mode = run.state().screenMode;
  hideCursor(*run.program);
  clearDisplay(m);
  const double across = double(pixelHeightOnMonitor(mode)) / 5;  // pixels across to one down
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320 * mode; ++x) {
      const double distance = std::hypot((x - centreX) / across, double(y - centreY));
      if (distance <= radius && distance > radius - 2)
        setPixel(m, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(4 / mode - 1));
    }
  captureBlock(m, 0, 192, static_cast<int16_t>(320 * mode - 1), 199, run.state().rowBlock);
}

// From the middle of the first run of set points on a line to the middle of the last: the width
// of a ring between the middles of its two arms, in the steps of the line.
std::optional<double> armsApart(const std::function<bool(long)>& set, long length) {
  std::vector<std::pair<long, long>> runs;
  for (long k = 0; k < length; ++k) {
    if (!set(k)) continue;
    const long start = k;
    while (k < length && set(k)) ++k;
    runs.emplace_back(start, k);
  }
  if (runs.size() != 2) return std::nullopt;
  return (runs[1].first + runs[1].second - runs[0].first - runs[0].second) / 2.0;
}

struct Box {
  long left, right, top, bottom;  // picture pixels, the sheets end to end
};

Box inkBox(const std::vector<Sheet>& sheets) {
  Box box{1L << 30, -1, 1L << 30, -1};
  for (size_t k = 0; k < sheets.size(); ++k)
    for (int y = 0; y < sheets[k].height; ++y)
      for (int x = 0; x < sheets[k].width; ++x)
        if (sheets[k].pixels[size_t(y) * sheets[k].width + x] == inkBlack) {
          const long down = long(k) * sheets[k].height + y;
          box = {std::min(box.left, long(x)), std::max(box.right, long(x)), std::min(box.top, down),
                 std::max(box.bottom, down)};
        }
  return box;
}

// The ring's width to its height on the monitor, between the middles of its arms.
double shapeOnMonitor(const Machine& m, int centreX, int centreY) {
  const int mode = m.display.mode == 1 ? 1 : 2;
  const std::optional<double> across = armsApart(
      [&](long x) { return getPixel(m, static_cast<int16_t>(x), static_cast<int16_t>(centreY)) != 0; }, 320 * mode);
  const std::optional<double> down = armsApart(
      [&](long y) { return getPixel(m, static_cast<int16_t>(centreX), static_cast<int16_t>(y)) != 0; }, 200);
  return across && down ? *across * 5 / (*down * pixelHeightOnMonitor(mode)) : 0;
}

// The printed ring's length along the paper (the screen's width, the picture being turned a
// quarter turn) to its width across, as a share of its shape on the monitor: 1 is round. Both
// are taken between the middles of the arms, so that the glyphs' reach past their line step,
// which lengthens every arm alike, does not count.
double printedRoundness(const std::vector<Sheet>& sheets, double onMonitor) {
  const Box box = inkBox(sheets);
  const double middleAcross = (box.left + box.right + 1) / 2.0 / paperPixelsPerInch;
  const double middleDown = (box.top + box.bottom + 1) / 2.0 / paperPixelsPerInch;
  const std::optional<double> down = armsApart(
      [&](long k) { return inked(sheets, middleAcross, (k + 0.5) / paperPixelsPerInch); },
      long(sheets.size()) * sheets[0].height);
  const std::optional<double> across = armsApart(
      [&](long k) { return inked(sheets, (k + 0.5) / paperPixelsPerInch, middleDown); }, sheets[0].width);
  return down && across && onMonitor > 0 ? *down / *across / onMonitor : 0;
}

// Sizes 1 to 6 take every pitch once and twice over. The ring lies in the top 19 rows of the
// screen, so that it prints in the first band even where a band is that narrow (the 2-colour
// mode in size 6 on the 80-column table); the bands after it are blank and give no sheets.
TEST(ShippedTables, ARoundRingPrintsRoundInEverySizeOfBothTablesAndBothModes) {
  for (const int mode : {1, 2})
    for (const int16_t table : {1, 2})
      for (int size = 1; size <= 6; ++size) {
        SCOPED_TRACE("mode " + std::to_string(mode) + ", table " + std::to_string(table) + ", size " +
                     std::to_string(size));
        Scenario scenario;
        if (mode == 2) scenario.setDefault(1, "\"h\"");
        ProgramRun run(scenario);
        run.start("n");
        ASSERT_EQ(run.state().screenMode, mode);
        run.state().printerNumber = table;
        const int centreX = 160 * mode, centreY = 9;
        drawRing(run, centreX, centreY, 9.5);
        const double onMonitor = shapeOnMonitor(run.machine(), centreX, centreY);
        EXPECT_NEAR(onMonitor, 1, 0.1) << "the ring drawn is near round";
        run.more("{F4} Z {Enter} " + std::to_string(size) + "{Enter}");
        ASSERT_EQ(run.status, 0) << run.message;
        const std::vector<Sheet> sheets = renderJob(scenario.read("../home/printer/job-0001.prn"), '\r');
        ASSERT_FALSE(sheets.empty());
        EXPECT_FALSE(blank(sheets.back())) << "the last sheet holds ink";
        const double roundness = printedRoundness(sheets, onMonitor);
        EXPECT_GT(roundness, 0.95);
        EXPECT_LT(roundness, 1.05);
      }
}

// The whole screen in size 1 prints its two bands on two sheets each, the second band from the
// top of the third sheet: a drawing whose edge columns are blank leaves no blank sheet between the
// bands, nor after them.
TEST(ShippedTables, AWholeScreenInSize1PrintsItsTwoBandsOnFourSheets) {
  Scenario scenario;
  ProgramRun run(scenario);
  run.start("n");
  run.state().printerNumber = 1;
  drawRing(run, 160, 100, 95);
  run.more("{F4} Z {Enter} 1{Enter}");
  ASSERT_EQ(run.status, 0) << run.message;
  const std::vector<Sheet> sheets = renderJob(scenario.read("../home/printer/job-0001.prn"), '\r');
  ASSERT_EQ(sheets.size(), 4u);
  for (const Sheet& sheet : sheets) EXPECT_FALSE(blank(sheet));
}

}  // namespace
