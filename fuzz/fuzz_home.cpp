// The fuzz targets' home and program run. The shipped files are read once and written again for
// every input, so that no input sees what an earlier one wrote.
#include "fuzz_home.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "frontend/key_script.h"
#include "platform/disk.h"
#include "platform/platform_error.h"
#include "session/command_loop.h"
#include "session/startup.h"
#include "session/state_snapshot.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view homePrefix = "merigraf-fuzz-";

// libFuzzer ends a run without the handlers of exit, and a finding ends it by a signal: a home is
// named after its process, and the homes of processes that are gone are removed by the next one.
void removeHomesOfEndedRuns(const fs::path& base) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(base, ignored)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(homePrefix)) continue;
    const long pid = std::strtol(name.c_str() + homePrefix.size(), nullptr, 10);
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ignored);
  }
}

fs::path makeHome() {
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  removeHomesOfEndedRuns(base);
  const fs::path home = base / (std::string(homePrefix) + std::to_string(getpid()));
  std::error_code ignored;
  fs::remove_all(home, ignored);
  fs::create_directory(home);
  return home;
}

const std::map<fs::path, std::string>& shippedFiles() {
  static const std::map<fs::path, std::string> files = [] {
    std::map<fs::path, std::string> read;
    for (const auto& entry : fs::directory_iterator(MERIGRAF_DATA)) {
      std::ifstream file(entry.path(), std::ios::binary);
      read[entry.path().filename()] = {std::istreambuf_iterator<char>(file), {}};
    }
    return read;
  }();
  return files;
}

}  // namespace

const fs::path& fuzzHome() {
  static const fs::path home = makeHome();
  return home;
}

void resetHome() {
  const fs::path& home = fuzzHome();
  for (const auto& entry : fs::directory_iterator(home)) fs::remove_all(entry.path());
  for (const char* folder : {"a", "b", "printer"}) fs::create_directory(home / folder);
  for (const auto& [name, bytes] : shippedFiles()) writeHomeFile(name, bytes);
}

void writeHomeFile(const fs::path& name, std::string_view bytes) {
  std::ofstream file(fuzzHome() / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void playProgram(std::string_view keys) {
  auto program = std::make_unique<Program>();
  mapStandardDrives(program->machine.disk, fuzzHome());
  program->machine.printer.spoolFolder = fuzzHome() / "printer";
  auto script = std::make_shared<KeyScript>();
  script->items = parseKeyScript(keys);
  script->baseFolder = fuzzHome();
  script->programState = [&program] { return sessionStateJson(*program); };
  attachKeyScript(program->machine, script);
  try {
    runSession(*program, [&program] { startUp(*program); });
  } catch (const ProgramEnd&) {
  }
}

std::string screenImage() {
  std::string image = {char(0xFD), char(0x00), char(0xB8), char(0x00), char(0x00), char(0x00), char(0x40)};
  std::string memory(0x4000, '\0');
  for (size_t i = 0; i < 80; ++i) memory[40 * 80 + i] = char(0x5A);
  return image + memory + '\x1a';
}
