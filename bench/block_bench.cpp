// Moving whole screens of pixels: a full-screen capture and a full-screen put in each combine
// mode, beside a plain copy of the adapter's 16 384 bytes as the yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/machine.h"

namespace {

constexpr int screenBytes = 16384;

// A machine in the four-colour mode with a patterned screen and a block big enough for it all.
struct Bench {
  Machine machine;
  std::vector<int16_t> block = std::vector<int16_t>(2 + screenBytes / 2);

  explicit Bench(int16_t mode) {
    setScreenMode(machine, mode);
    for (int i = 0; i < screenBytes; ++i) machine.display.memory[i] = static_cast<uint8_t>(i * 37);
  }
  int16_t right() const { return machine.display.mode == 1 ? 319 : 639; }
};

void BM_MemcpyScreen(benchmark::State& state) {
  std::vector<uint8_t> from(screenBytes, 0x5A), to(screenBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), screenBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * screenBytes);
}

void BM_CaptureFullScreen(benchmark::State& state) {
  Bench bench(static_cast<int16_t>(state.range(0)));
  for (auto _ : state) {
    captureBlock(bench.machine, 0, 0, bench.right(), 199, bench.block);
    benchmark::DoNotOptimize(bench.block.data());
  }
  state.SetBytesProcessed(state.iterations() * screenBytes);
}

void BM_PutFullScreen(benchmark::State& state) {
  Bench bench(static_cast<int16_t>(state.range(0)));
  captureBlock(bench.machine, 0, 0, bench.right(), 199, bench.block);
  const auto mode = static_cast<PutMode>(state.range(1));
  for (auto _ : state) {
    putBlock(bench.machine, 0, 0, bench.block, mode);
    benchmark::DoNotOptimize(bench.machine.display.memory);
  }
  state.SetBytesProcessed(state.iterations() * screenBytes);
}

// A block put at an odd pixel, so every byte of the screen is made of two bytes of the block.
void BM_PutShiftedBlock(benchmark::State& state) {
  Bench bench(1);
  captureBlock(bench.machine, 0, 0, 318, 199, bench.block);
  for (auto _ : state) {
    putBlock(bench.machine, 1, 0, bench.block, PutMode::Pset);
    benchmark::DoNotOptimize(bench.machine.display.memory);
  }
  state.SetBytesProcessed(state.iterations() * screenBytes);
}

}  // namespace

BENCHMARK(BM_MemcpyScreen);
BENCHMARK(BM_CaptureFullScreen)->Arg(1)->Arg(2);
BENCHMARK(BM_PutFullScreen)
    ->ArgsProduct({{1, 2},
                   {static_cast<int>(PutMode::Xor), static_cast<int>(PutMode::Pset),
                    static_cast<int>(PutMode::Preset), static_cast<int>(PutMode::Or),
                    static_cast<int>(PutMode::And)}});
BENCHMARK(BM_PutShiftedBlock);
