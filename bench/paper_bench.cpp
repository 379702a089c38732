// The paper printer's work on the two prints that make most sheets: the character print of a
// whole screen in size 1 and the dot print of a screen, each rendered and written as the
// pictures of its sheets. The counters tell the sheets and the bytes of their files; read the
// times beside BM_MemcpyScreen of the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "frontend/paper_printer.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/printer.h"

namespace fs = std::filesystem;

namespace {

constexpr int screenBytes = 16384;

// A random screen in every colour, the most the paper has to hold.
void fillScreen(Machine& m) {
  std::mt19937 random(5);
  for (int i = 0; i < screenBytes; ++i) m.display.memory[i] = static_cast<uint8_t>(random());
}

// A drawing as people make them: rings in the three colours, a frame and a line of text on the
// background.
void drawScreen(Machine& m) {
  for (int radius = 20; radius <= 90; radius += 14)
    for (int step = 0; step < 2000; ++step) {
      const double angle = step * 6.283185307 / 2000;
      setPixel(m, int16_t(160 + std::lround(radius * 1.2 * std::cos(angle))),
               int16_t(96 + std::lround(radius * std::sin(angle))), int16_t(1 + radius % 3));
    }
  for (int16_t x = 4; x < 316; ++x) setPixel(m, x, 4, 3), setPixel(m, x, 188, 3);
  for (int16_t y = 4; y <= 188; ++y) setPixel(m, 4, y, 3), setPixel(m, 315, y, 3);
  locateText(m, 25, 12);
  printText(m, "A drawing of rings");
}

// What F4 "Z" in size 1 sends on the shipped 80-column table: its pitch codes and the line byte,
// the screen's columns from the right as lines of one symbol a pixel in bands of 131 and 69
// rows, a form feed after each band.
std::string characterPrintJob(const Machine& m, const std::string& pitchCodes) {
  const std::string symbols = " +*\x7f";
  std::string job = pitchCodes + "\r";
  for (const auto& [first, last] : {std::pair{0, 130}, std::pair{131, 199}}) {
    for (int x = 319; x >= 0; --x) {
      for (int y = first; y <= last; ++y) job += symbols[getPixel(const_cast<Machine&>(m), int16_t(x), int16_t(y))];
      job += '\r';
    }
    job += "\f\r";
  }
  return job;
}

struct Spool {
  fs::path folder;
  Spool() {
    std::string pattern = (fs::temp_directory_path() / "merigraf-paper-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
  }
  ~Spool() { fs::remove_all(folder); }
};

std::string dotPrintJob(Machine& m, const Spool& spool) {
  m.printer.spoolFolder = spool.folder;
  printScreen(m);
  std::ifstream file(spool.folder / "job-0001.prn", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(file), {}};
  fs::remove(spool.folder / "job-0001.prn");
  return bytes;
}

// Argument 0: the character print of the random screen, 1 its dot print; 2 and 3 the same of the
// drawing.
std::string job(int which, const Spool& spool) {
  Machine m;
  setScreenMode(m, 1);
  if (which < 2) fillScreen(m);
  else drawScreen(m);
  return which % 2 == 0 ? characterPrintJob(m, "\x1bP\x0f\x1b\x33\x0f") : dotPrintJob(m, spool);
}

void BM_PaperSheetsRendered(benchmark::State& state) {
  const Spool spool;
  const std::string bytes = job(static_cast<int>(state.range(0)), spool);
  size_t sheets = 0;
  for (auto _ : state) {
    sheets = 0;
    renderJobSheets(bytes, '\r', [&](auto&& sheet) {
      ++sheets;
      benchmark::DoNotOptimize(sheet);
    });
  }
  state.counters["sheets"] = static_cast<double>(sheets);
}

void BM_PaperSheetsRenderedAndWritten(benchmark::State& state) {
  const Spool spool;
  const std::string bytes = job(static_cast<int>(state.range(0)), spool);
  size_t sheets = 0;
  uintmax_t fileBytes = 0;
  for (auto _ : state) {
    sheets = 0;
    fileBytes = 0;
    renderJobSheets(bytes, '\r', [&](auto&& sheet) {
      const fs::path file = spool.folder / ("sheet-" + std::to_string(++sheets) + ".png");
      writeSheetPng(file, sheet);
      fileBytes += fs::file_size(file);
    });
  }
  state.counters["sheets"] = static_cast<double>(sheets);
  state.counters["fileBytes"] = static_cast<double>(fileBytes);
}

}  // namespace

BENCHMARK(BM_PaperSheetsRendered)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaperSheetsRenderedAndWritten)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
