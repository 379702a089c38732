// The whole-screen modifications of the figure menu on a full screen in every colour: the fold
// across the whole width, both mirrors, the grid, the reverse video and a revolution. Read them
// beside BM_MemcpyScreen of the same run, a copy of the adapter's 16 384 bytes. The revolutions
// take one axis each: columns moved up and down, and rows moved sideways at any pixel.
#include <benchmark/benchmark.h>

#include <memory>

#include "modify/fold_mirror.h"
#include "modify/grid_video.h"
#include "modify/revolution.h"
#include "platform/display.h"
#include "session/session_state.h"

namespace {

constexpr int screenBytes = 16384;

// A program in the given mode with every pixel set in a colour that changes along rows and
// columns, the scale and screen ratio at 1.
std::unique_ptr<Program> patternedProgram(int16_t mode) {
  auto p = std::make_unique<Program>();
  setScreenMode(p->machine, mode);
  p->state.screenMode = mode;
  p->state.screenRatio = 1;
  for (int i = 0; i < screenBytes; ++i) p->machine.display.memory[i] = static_cast<uint8_t>(i * 37);
  return p;
}

int16_t width(const Program& p) { return static_cast<int16_t>(320 * p.state.screenMode); }

// The fold line down the middle and its depth to the right edge, over the whole drawing height:
// every column of the width is read or written.
void BM_FoldWholeWidth(benchmark::State& state) {
  auto p = patternedProgram(static_cast<int16_t>(state.range(0)));
  SessionState& s = p->state;
  for (auto _ : state) {
    s.anchorX = static_cast<float>(width(*p) / 2), s.anchorY = 0;
    s.farCornerX = static_cast<float>(width(*p) - 1), s.farCornerY = 191;
    foldSlices(*p, 'v');
    benchmark::DoNotOptimize(p->machine.display.memory);
  }
}

// The fold line across the middle of the drawing area, rows of the whole width.
void BM_FoldWholeWidthRows(benchmark::State& state) {
  auto p = patternedProgram(static_cast<int16_t>(state.range(0)));
  SessionState& s = p->state;
  for (auto _ : state) {
    s.anchorX = 0, s.anchorY = 96;
    s.farCornerX = static_cast<float>(width(*p) - 1), s.farCornerY = 191;
    foldSlices(*p, 'h');
    benchmark::DoNotOptimize(p->machine.display.memory);
  }
}

void BM_Mirror(benchmark::State& state) {
  auto p = patternedProgram(static_cast<int16_t>(state.range(0)));
  const char answer = state.range(1) == 0 ? 'v' : 'h';
  for (auto _ : state) {
    mirrorSlices(*p, answer);
    benchmark::DoNotOptimize(p->machine.display.memory);
  }
}

// At a step of 5 pixels on the full screen, where a drawn neighbour keeps nearly every dot off.
void BM_GridOnDrawing(benchmark::State& state) {
  auto p = patternedProgram(static_cast<int16_t>(state.range(0)));
  p->state.gridStep = 5;
  for (auto _ : state) {
    layGrid(*p);
    benchmark::DoNotOptimize(p->machine.display.memory);
  }
}

// The worst case: a blank screen and a spacing of 2 pixels, so every candidate reads all eight
// neighbours and gets its dot (the dots never touch each other, so every pass does the same).
void BM_GridOnBlankScreen(benchmark::State& state) {
  auto p = patternedProgram(static_cast<int16_t>(state.range(0)));
  p->machine.display.memory.fill(0);
  p->state.gridStep = 2;
  for (auto _ : state) {
    layGrid(*p);
    benchmark::DoNotOptimize(p->machine.display.memory);
  }
}

void BM_ReverseVideo(benchmark::State& state) {
  auto p = patternedProgram(static_cast<int16_t>(state.range(0)));
  for (auto _ : state) {
    invertDrawingArea(*p);
    benchmark::DoNotOptimize(p->machine.display.memory);
  }
}

// A full-height profile 100 columns wide right of a vertical axis in the middle, 36 segments at
// dip 0, so that every copy stays on the screen.
void BM_Revolution(benchmark::State& state) {
  auto p = patternedProgram(static_cast<int16_t>(state.range(0)));
  SessionState& s = p->state;
  const auto axis = static_cast<float>(width(*p) / 2);
  for (auto _ : state) {
    s.mods.pivotX = axis, s.mods.pivotY = 100;
    s.anchorX = axis, s.anchorY = 0, s.farCornerX = axis + 99, s.farCornerY = 199;
    revolveSlices(*p, 36, false, 0);
    benchmark::DoNotOptimize(p->machine.display.memory);
  }
}

// A profile of 95 rows below a horizontal axis across the middle of the drawing area, 36 segments
// at dip 30: each row's copies move up to 48 pixels sideways, so most start inside a screen byte.
void BM_RevolutionHorizontalAxis(benchmark::State& state) {
  auto p = patternedProgram(static_cast<int16_t>(state.range(0)));
  SessionState& s = p->state;
  for (auto _ : state) {
    s.mods.pivotX = 0, s.mods.pivotY = 95;
    s.anchorX = 50, s.anchorY = 96, s.farCornerX = static_cast<float>(width(*p) - 51);
    s.farCornerY = 190;
    revolveSlices(*p, 36, true, 30);
    benchmark::DoNotOptimize(p->machine.display.memory);
  }
}

}  // namespace

BENCHMARK(BM_FoldWholeWidth)->Arg(1)->Arg(2);
BENCHMARK(BM_FoldWholeWidthRows)->Arg(1)->Arg(2);
BENCHMARK(BM_Mirror)->ArgsProduct({{1, 2}, {0, 1}});
BENCHMARK(BM_GridOnDrawing)->Arg(1)->Arg(2);
BENCHMARK(BM_GridOnBlankScreen)->Arg(1)->Arg(2);
BENCHMARK(BM_ReverseVideo)->Arg(1)->Arg(2);
BENCHMARK(BM_Revolution)->Arg(1)->Arg(2);
BENCHMARK(BM_RevolutionHorizontalAxis)->Arg(1)->Arg(2);
