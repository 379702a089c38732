// A cursor key in cursor mode, the key a user presses most: the whole program, started on a home
// folder of its own with the shipped defaults and a scale of 10 m across, plays a thousand cursor
// keys a run in both screen modes; each key moves the cursor one step and writes the position
// and the distance on the bottom row. Read it beside BM_MemcpyScreen of the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "session/command_loop.h"
#include "session/session_state.h"
#include "session/startup.h"

namespace fs = std::filesystem;

namespace {

constexpr int keysPerRun = 1000;

// A home folder filled with the shipped files, removed again when the benchmark ends.
struct Home {
  fs::path folder;

  Home() {
    std::string name = (fs::temp_directory_path() / "merigraf-bench-XXXXXX").string();
    folder = mkdtemp(name.data());
    for (const auto& entry : fs::directory_iterator(MERIGRAF_DATA_DIR))
      fs::copy_file(entry.path(), folder / entry.path().filename());
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
  }
  ~Home() { fs::remove_all(folder); }
};

// The program in cursor mode, its keyboard answering from a list; with the list used up the
// program's wait for a key ends the run, as a key script's end does.
struct Session {
  Home home;
  Program program;
  std::deque<std::string> keys;

  explicit Session(int16_t mode) {
    Machine& m = program.machine;
    mapStandardDrives(m.disk, home.folder);
    m.printer.spoolFolder = home.folder / "printer";
    m.frontEnd.takeKey = [this](Machine&) -> std::optional<std::string> {
      if (keys.empty()) return std::nullopt;
      std::string key = std::move(keys.front());
      keys.pop_front();
      return key;
    };
    keys = {"y", "1", "0", "\r", "m", "\r"};
    play([this] { startUp(program); });
    if (m.display.mode != mode) {
      keys = {extendedKey(scan::shiftTab)};
      playMore();
    }
  }

  template <typename First>
  void play(First first) {
    try {
      runSession(program, first);
    } catch (const ProgramEnd&) {
    }
  }

  // The keys go on in the command loop, where the last ones left the program polling.
  void playMore() {
    play([] { resumeAt(ResumePoint::pollKeys); });
  }

  // A square walked round a quarter of the keys a side, so every run starts where the last one
  // began. Kept out of line, so that bench/key_instructions.sh can count its instructions alone.
  [[gnu::noinline]] void playCursorKeys() {
    for (uint8_t code : {scan::right, scan::down, scan::left, scan::up})
      keys.insert(keys.end(), keysPerRun / 4, extendedKey(code));
    playMore();
  }

  // Whether Right takes the cursor a step right and Left back again.
  bool stepsRightAndBack() {
    const SessionState& s = program.state;
    const int16_t x = s.cursorX;
    keys = {extendedKey(scan::right)};
    playMore();
    const bool stepped = s.cursorX == x + 1;
    keys = {extendedKey(scan::left)};
    playMore();
    return stepped && s.cursorX == x;
  }
};

void BM_CursorKeys(benchmark::State& state) {
  Session session(static_cast<int16_t>(state.range(0)));
  if (session.program.machine.display.mode != state.range(0) || !session.stepsRightAndBack())
    state.SkipWithError("the program is not in cursor mode in the mode asked for");
  for (auto _ : state) {
    session.playCursorKeys();
    benchmark::DoNotOptimize(session.program.machine.display.memory);
  }
  state.SetItemsProcessed(state.iterations() * keysPerRun);
}

}  // namespace

BENCHMARK(BM_CursorKeys)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
