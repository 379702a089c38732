// MERIGRAF: the command line. Chooses the home folder and the drives, the printer spool, the
// faults to simulate, and the front end: a key script (--keys) or the window.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/key_script.h"
#include "frontend/sdl_window.h"
#include "platform/disk.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "session/command_loop.h"
#include "session/startup.h"
#include "session/state_snapshot.h"
#include "session/workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view usage =
    "usage: merigraf [--home DIR] [--drive L=DIR] [--printer FILE] [--keys FILE|-]\n"
    "                [--fault printer=timeout|fault|paper] [--fault L=full|protect|notready]\n"
    "\n"
    "  --home DIR       the program's home folder (drive C:); A: and B: are its folders a and b.\n"
    "                   A new folder is created and filled with the shipped defaults.\n"
    "                   Default: $XDG_DATA_HOME/merigraf or ~/.local/share/merigraf.\n"
    "  --drive L=DIR    maps drive letter L to the folder DIR.\n"
    "  --printer FILE   appends every printer job to FILE instead of the home's printer folder.\n"
    "  --keys FILE      plays the key script FILE (- for standard input) without a window.\n"
    "  --fault ...      makes the printer or a drive fail, to try out what the program does.\n";

struct Options {
  std::optional<fs::path> home;
  std::vector<std::pair<char, fs::path>> drives;
  std::optional<fs::path> printerFile;
  std::optional<std::string> keys;
  std::vector<std::string> faults;
};

[[noreturn]] void fail(const std::string& message) {
  std::cerr << "merigraf: " << message << "\n" << usage;
  std::exit(2);
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << usage;
      std::exit(0);
    }
    if (i + 1 >= argc) fail("unknown option or missing value: " + std::string(arg));
    const std::string value = argv[++i];
    if (arg == "--home") options.home = value;
    else if (arg == "--printer") options.printerFile = value;
    else if (arg == "--keys") options.keys = value;
    else if (arg == "--fault") options.faults.push_back(value);
    else if (arg == "--drive") {
      if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0])))
        fail("--drive takes L=DIR");
      options.drives.emplace_back(static_cast<char>(std::toupper(value[0])), value.substr(2));
    } else {
      fail("unknown option: " + std::string(arg));
    }
  }
  return options;
}

fs::path defaultHome() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "merigraf";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / ".local" / "share" / "merigraf";
}

// The shipped installation files, found beside the program or in its source tree.
fs::path shippedData(const char* argv0) {
  const fs::path program = fs::weakly_canonical(fs::path(argv0));
  for (const fs::path& candidate :
       {program.parent_path() / "data", program.parent_path().parent_path() / "data",
        program.parent_path().parent_path() / "share" / "merigraf", fs::path(MERIGRAF_DATA_DIR)})
    if (fs::exists(candidate / "vesk.dft")) return candidate;
  return {};
}

// A new home gets the shipped files, the drive folders and the printer folder; files the user
// already has are left alone.
void prepareHome(const fs::path& home, const fs::path& data) {
  std::error_code error;
  fs::create_directories(home, error);
  for (const char* folder : {"a", "b", "printer"}) fs::create_directories(home / folder, error);
  if (data.empty()) return;
  for (const auto& entry : fs::directory_iterator(data, error))
    if (entry.is_regular_file() && !fs::exists(home / entry.path().filename()))
      fs::copy_file(entry.path(), home / entry.path().filename(), error);
}

void applyFault(Machine& m, const std::string& fault) {
  const size_t equals = fault.find('=');
  if (equals == std::string::npos) fail("--fault takes WHAT=HOW: " + fault);
  const std::string what = fault.substr(0, equals), how = fault.substr(equals + 1);
  if (what == "printer") {
    if (how == "timeout") m.printer.fault = PrinterFault::Timeout;
    else if (how == "fault") m.printer.fault = PrinterFault::Fault;
    else if (how == "paper") m.printer.fault = PrinterFault::Paper;
    else fail("unknown printer fault: " + how);
    return;
  }
  if (what.size() != 1 || !std::isalpha(static_cast<unsigned char>(what[0])))
    fail("unknown fault: " + fault);
  DriveFaults& faults = m.disk.faults[static_cast<char>(std::toupper(what[0]))];
  if (how == "full") faults.full = true;
  else if (how == "protect") faults.writeProtected = true;
  else if (how == "notready") faults.notReady = true;
  else fail("unknown drive fault: " + how);
}

std::string readScript(const std::string& source) {
  if (source == "-") return {std::istreambuf_iterator<char>(std::cin), {}};
  std::ifstream file(source, std::ios::binary);
  if (!file) fail("cannot read the key script " + source);
  return {std::istreambuf_iterator<char>(file), {}};
}

void setUpMachine(Machine& m, const Options& options, const char* argv0) {
  const fs::path home = options.home ? *options.home : defaultHome();
  // A home named on the command line is filled only when it is new: one the user keeps is theirs.
  if (!options.home || !fs::exists(home)) prepareHome(home, shippedData(argv0));
  mapStandardDrives(m.disk, fs::absolute(home));
  for (const auto& [letter, folder] : options.drives) m.disk.drives[letter] = fs::absolute(folder);
  m.printer.spoolFolder = fs::absolute(home) / "printer";
  if (options.printerFile) m.printer.appendFile = fs::absolute(*options.printerFile);
  for (const std::string& fault : options.faults) applyFault(m, fault);
}

void attachScript(Program& program, const std::string& source) {
  auto script = std::make_shared<KeyScript>();
  try {
    script->items = parseKeyScript(readScript(source));
  } catch (const KeyScriptError& error) {
    fail(std::string("key script: ") + error.what());
  }
  script->baseFolder = fs::current_path();
  script->programState = [&program] { return sessionStateJson(program); };
  attachKeyScript(program.machine, script);
}

// The window may close at any step of the program. Whatever that step had open is dropped, and
// the accepted drawing goes to the workspace files as the workspace update writes them, so that
// reloading the workspace brings back everything drawn and confirmed.
void keepAcceptedDrawing(Program& program) {
  discardOpenFile(program.machine);
  try {
    writeAcceptedDrawing(program);
  } catch (const PlatformError& error) {
    std::cerr << "merigraf: the drawing could not be written to the workspace: "
              << platformMessage(error.number) << "\n";
  }
}

int runToTheEnd(Program& program) {
  try {
    runSession(program, [&program] { startUp(program); });
  } catch (const ProgramEnd& end) {
    if (!end.message.empty()) std::cerr << end.message << "\n";
    return end.status;
  } catch (const WindowClosed&) {
    keepAcceptedDrawing(program);
    return 0;
  } catch (const WindowError& error) {
    std::cerr << "merigraf: " << error.what() << "\n";
    keepAcceptedDrawing(program);
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  const Options options = parseOptions(argc, argv);
  auto program = std::make_unique<Program>();
  setUpMachine(program->machine, options, argv[0]);
  if (options.keys) {
    attachScript(*program, *options.keys);
  } else {
    try {
      attachWindow(program->machine, started);
    } catch (const WindowError& error) {
      std::cerr << "merigraf: " << error.what() << "\n";
      return 1;
    }
  }
  return runToTheEnd(*program);
}
