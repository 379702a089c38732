// The operations of F1 and F5 that go over the whole picture: the zoom by 2 and by 0.5, the view
// at 60,30, and the area and the mass of the whole drawing area, each on a full screen in all
// colours and run through its own questions, beside the plain copy of the adapter's 16 384 bytes
// in the same run.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "calculate/area_mass.h"
#include "modify/zoom_view.h"
#include "platform/display.h"
#include "platform/platform_error.h"
#include "session/function_table.h"
#include "session/session_state.h"

namespace {

// A program on the 320-pixel screen whose keyboard answers from a list of keys, and whose page
// strips hold the same picture as the screen.
struct Bench {
  Program program;
  std::deque<std::string> keys;
  std::array<uint8_t, videoMemorySize> picture{};

  Bench() {
    Machine& m = program.machine;
    m.frontEnd.takeKey = [this](Machine&) -> std::optional<std::string> {
      if (keys.empty()) return std::nullopt;
      std::string key = keys.front();
      keys.pop_front();
      return key;
    };
    setScreenMode(m, 1);
    for (int i = 0; i < videoMemorySize; ++i) picture[i] = static_cast<uint8_t>(i * 37 + i / 80);
    SessionState& s = program.state;
    s.rowBlock = RowBlock{640, 8};
    s.cursorBlock = CursorBlock{2, 2, static_cast<int16_t>(0xC0C0)};  // one pixel over two rows
    s.pagesValid = 1;
    s.statusFormat = "####.#";
    showPicture();
    for (int k = 1; k <= 4; ++k)
      captureBlock(m, 0, static_cast<int16_t>(48 * (k - 1)), 319, static_cast<int16_t>(48 * k - 1),
                   pageBlock(s, k));
  }

  void showPicture() { program.machine.display.memory = picture; }

  void type(const std::string& text) {
    for (char c : text) keys.emplace_back(1, c);
  }

  // Runs the operation to its resume point.
  template <typename Operation>
  void run(Operation operation) {
    try {
      operation(program);
    } catch (const Resume&) {
    }
  }
};

void zoomBy(benchmark::State& state, const char* factor) {
  Bench bench;
  for (auto _ : state) {
    bench.showPicture();
    bench.program.state.scale = 1;
    bench.type(std::string(factor) + "\ry");
    bench.run(zoomScreen);
    benchmark::DoNotOptimize(bench.program.machine.display.memory);
  }
}

void BM_ZoomByTwo(benchmark::State& state) { zoomBy(state, "2"); }
void BM_ZoomByHalf(benchmark::State& state) { zoomBy(state, ".5"); }

void BM_View60And30(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) {
    bench.showPicture();
    bench.type("60,30\r");
    bench.run(viewScreen);
    benchmark::DoNotOptimize(bench.program.machine.display.memory);
  }
}

// The zone is the whole drawing area, marked from (0, 0) to (319, 191).
void calculateWholeScreen(benchmark::State& state, const char* option, const char* answers) {
  Bench bench;
  SessionState& s = bench.program.state;
  for (auto _ : state) {
    s.calculate.calcOption = option;
    s.calculate.secondCornerPending = 1;
    s.anchorX = s.anchorY = 0;
    s.cursorX = 319;
    s.cursorY = 191;
    bench.type(std::string(answers) + "x");
    bench.run(calculateRow.body);
    benchmark::DoNotOptimize(s.calculate.resultValue);
  }
}

void BM_AreaWholeScreen(benchmark::State& state) { calculateWholeScreen(state, "a", ""); }
void BM_MassWholeScreen(benchmark::State& state) {
  calculateWholeScreen(state, "m", "1\r2\r3\r4\r");
}

}  // namespace

BENCHMARK(BM_ZoomByTwo);
BENCHMARK(BM_ZoomByHalf);
BENCHMARK(BM_View60And30);
BENCHMARK(BM_AreaWholeScreen);
BENCHMARK(BM_MassWholeScreen);
