// Turning and scaling a full screen of pixels in all colours: the scan with one turned copy,
// the walk of one copy alone (as the repeat draws it), the scaling, and the quarter turn. Each
// run starts from the same picture, put back with one copy of the 16 384 bytes, so read the
// results beside BM_MemcpyScreen of the same run.
#include <benchmark/benchmark.h>

#include <cstring>

#include "modify/rotation.h"
#include "platform/display.h"
#include "session/session_state.h"

namespace {

constexpr float ninetyDegrees = 90 * 3.141593f / 180;

// The 320-pixel mode with every pixel of the drawing area in one of the four colours, the whole
// area marked and the pivot in its middle.
struct Turning {
  Program program;
  std::array<uint8_t, videoMemorySize> picture{};

  Turning() {
    setScreenMode(program.machine, 1);
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < 320; ++x)
        setPixel(program.machine, int16_t(x), int16_t(y), int16_t((x / 3 + y) % 4));
    picture = program.machine.display.memory;
    SessionState& s = program.state;
    s.anchorX = 0;
    s.anchorY = 0;
    s.farCornerX = 319;
    s.farCornerY = 191;
    s.mods.pivotX = 160;
    s.mods.pivotY = 96;
    s.screenRatio = 1.2f;
    s.rotationSteps = 1;
  }

  // Colours 1 to 3 from colour 1, as the menu's Alt forms start them.
  void startOver() {
    std::memcpy(program.machine.display.memory.data(), picture.data(), picture.size());
    program.state.mods.allColours = 1;
  }
};

void BM_TurnOneStep(benchmark::State& state) {
  Turning turning;
  for (auto _ : state) {
    turning.startOver();
    scanFigure(turning.program, true);
    drawTurn(turning.program, ninetyDegrees);
    benchmark::DoNotOptimize(turning.program.machine.display.memory);
  }
}

void BM_TurnAgainOneStep(benchmark::State& state) {
  Turning turning;
  turning.startOver();
  scanFigure(turning.program, false);
  for (auto _ : state) {
    std::memcpy(turning.program.machine.display.memory.data(), turning.picture.data(),
                turning.picture.size());
    drawTurn(turning.program, ninetyDegrees);
    benchmark::DoNotOptimize(turning.program.machine.display.memory);
  }
}

void BM_ScaleByTwo(benchmark::State& state) {
  Turning turning;
  for (auto _ : state) {
    turning.startOver();
    scanFigure(turning.program, true);
    drawScaled(turning.program, 2);
    benchmark::DoNotOptimize(turning.program.machine.display.memory);
  }
}

void BM_QuarterTurn(benchmark::State& state) {
  Turning turning;
  for (auto _ : state) {
    turning.startOver();
    try {
      quarterTurn(turning.program);
    } catch (const Resume&) {
    }
    benchmark::DoNotOptimize(turning.program.machine.display.memory);
  }
}

}  // namespace

BENCHMARK(BM_TurnOneStep);
BENCHMARK(BM_TurnAgainOneStep);
BENCHMARK(BM_ScaleByTwo);
BENCHMARK(BM_QuarterTurn);
