// MERIGRAF: the command line. Chooses the home folder and the drives, the printer spool, the
// faults to simulate, and the front end: a key script (--keys) or the window.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

#include "frontend/convert.h"
#include "frontend/home_settings.h"
#include "frontend/interruption.h"
#include "frontend/key_script.h"
#include "frontend/paper_pdf.h"
#include "frontend/paper_printer.h"
#include "frontend/print_command.h"
#include "frontend/sdl_window.h"
#include "platform/disk.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "printing/printer_table.h"
#include "session/command_loop.h"
#include "session/startup.h"
#include "session/state_snapshot.h"
#include "session/workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view synopsis =
    "usage: merigraf [--home DIR] [--drive L=DIR] [--printer FILE] [--print-command CMD]\n"
    "                [--keys FILE|-] [--scale sharp|integer|smooth] [--fullscreen] [--window WxH]\n"
    "                [--fault printer=timeout|fault|paper] [--fault L=full|protect|notready]\n"
    "                [--version] [--help]\n"
    "       merigraf convert IN OUT [--mode 1|2] ...   (merigraf convert --help says how)\n";

constexpr std::string_view optionHelp =
    "\n"
    "  --home DIR       the program's home folder (drive C:); A: and B: are its folders a and b.\n"
    "                   A new folder is created and filled with the shipped defaults.\n"
    "                   Default: $XDG_DATA_HOME/merigraf or ~/.local/share/merigraf.\n"
    "  --drive L=DIR    maps drive letter L to the folder DIR.\n"
    "  --printer FILE   appends every printer job to FILE instead of the home's printer folder.\n"
    "  --print-command CMD  runs CMD with the PDF of each printer job as its last argument, for\n"
    "                   example \"lp -d office\"; split into words as a shell would, never run by\n"
    "                   one. Also print-command = CMD in merigraf.ini of the home folder.\n"
    "  --keys FILE      plays the key script FILE (- for standard input) without a window.\n"
    "  --scale HOW      how the window scales the picture: sharp (the default; 4:3, every pixel\n"
    "                   row equally tall), integer (whole factors across and down, near 4:3),\n"
    "                   smooth (4:3 filling the window, blended).\n"
    "  --fullscreen     starts in full screen (F11 or Alt+Enter switch).\n"
    "  --window WxH     the window's first size in pixels, at least 320x240.\n"
    "  --fault ...      makes the printer or a drive fail, to try out what the program does.\n"
    "  Every option that takes a value also takes it as --option=VALUE.\n";

constexpr std::string_view version = MERIGRAF_VERSION;

struct Options {
  std::optional<fs::path> home;
  std::vector<std::pair<char, fs::path>> drives;
  std::optional<fs::path> printerFile;
  std::optional<std::string> printCommand;
  std::optional<std::string> keys;
  std::vector<std::string> faults;
  WindowOptions window;
};

// A command line that is not made of the options: the line, then how they go.
[[noreturn]] void usageError(const std::string& message) {
  std::cerr << "merigraf: " << message << "\n" << synopsis;
  std::exit(2);
}

// A well-formed option that cannot be used (a home that is a file, a missing folder): one line.
[[noreturn]] void refuse(const std::string& message) {
  std::cerr << "merigraf: " << message << "\n";
  std::exit(2);
}

void parseDrive(Options& options, const std::string& value) {
  if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0])))
    usageError("--drive takes L=DIR, not " + value);
  options.drives.emplace_back(static_cast<char>(std::toupper(value[0])), value.substr(2));
}

void parseScale(Options& options, const std::string& value) {
  static constexpr std::array<std::pair<std::string_view, Scaling>, 3> scalings{
      {{"sharp", Scaling::Sharp}, {"integer", Scaling::Integer}, {"smooth", Scaling::Smooth}}};
  for (const auto& [name, scaling] : scalings)
    if (value == name) {
      options.window.scaling = scaling;
      return;
    }
  usageError("--scale takes sharp, integer or smooth, not " + value);
}

void parseWindowSize(Options& options, const std::string& value) {
  int width = 0, height = 0;
  char x = 0, rest = 0;
  if (std::sscanf(value.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
      width < minimumWindowWidth || height < minimumWindowHeight || width > 16384 || height > 16384)
    usageError("--window takes WxH of at least " + std::to_string(minimumWindowWidth) + "x" +
               std::to_string(minimumWindowHeight) + ", not " + value);
  options.window.width = width;
  options.window.height = height;
}

struct ValueOption {
  std::string_view name;
  void (*take)(Options&, const std::string&);
};

constexpr std::array valueOptions{
    ValueOption{"--home", [](Options& o, const std::string& v) { o.home = v; }},
    ValueOption{"--printer", [](Options& o, const std::string& v) { o.printerFile = v; }},
    ValueOption{"--print-command", [](Options& o, const std::string& v) { o.printCommand = v; }},
    ValueOption{"--keys", [](Options& o, const std::string& v) { o.keys = v; }},
    ValueOption{"--fault", [](Options& o, const std::string& v) { o.faults.push_back(v); }},
    ValueOption{"--drive", parseDrive},
    ValueOption{"--scale", parseScale},
    ValueOption{"--window", parseWindowSize},
};

constexpr std::array<std::string_view, 4> flags{"--help", "-h", "--version", "--fullscreen"};

// The flags that stop at once with their answer, and the one that is a setting.
bool takeFlag(Options& options, std::string_view arg) {
  if (arg == "--help" || arg == "-h") {
    std::cout << synopsis << optionHelp;
    std::exit(0);
  }
  if (arg == "--version") {
    std::cout << "merigraf " << version << " (the program's version " << programVersion
              << ", as its start-up screen shows)\n";
    std::exit(0);
  }
  if (arg != "--fullscreen") return false;
  options.window.fullScreen = true;
  return true;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (takeFlag(options, arg)) continue;
    const size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const auto option = std::find_if(valueOptions.begin(), valueOptions.end(),
                                     [name](const ValueOption& o) { return o.name == name; });
    if (option == valueOptions.end()) {
      if (std::find(flags.begin(), flags.end(), name) != flags.end())
        usageError(std::string(name) + " takes no value");
      usageError((arg.starts_with("-") ? "unknown option " : "unexpected argument ") + std::string(arg));
    }
    std::string value;
    if (equals != std::string_view::npos) value = arg.substr(equals + 1);
    // "--home --keys x" lacks the home: an option's name is no folder.
    else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) value = argv[++i];
    if (value.empty()) usageError("missing value for " + std::string(name));
    option->take(options, value);
  }
  return options;
}

fs::path defaultHome() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "merigraf";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : ".") / ".local" / "share" / "merigraf";
}

// The shipped defaults, found from where the program file is, so that a copy of the program
// moved elsewhere with its files still finds them: share/merigraf under the prefix it is
// installed in, or the data folder that the build puts beside it. The kernel's name of the
// program file holds even when the program was started through PATH or a link.
fs::path shippedData(const char* argv0) {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) program = fs::weakly_canonical(fs::path(argv0), error);
  const fs::path folder = program.parent_path();
  for (const fs::path& candidate : {folder.parent_path() / "share" / "merigraf", folder / "data"})
    if (fs::exists(candidate / "vesk.dft", error)) return candidate;
  return {};
}

// A new home gets the shipped files, the drive folders and the printer folder; files the user
// already has are left alone. Only a home that cannot be made at all stops the start: without
// the shipped files the program still runs and says what it misses.
void prepareHome(const fs::path& home, const fs::path& data, const std::string& named) {
  std::error_code error;
  fs::create_directories(home, error);
  if (error) refuse(named + ": cannot make the folder: " + error.message());
  for (const char* folder : {"a", "b", "printer"}) fs::create_directories(home / folder, error);
  if (data.empty()) return;
  for (const auto& entry : fs::directory_iterator(data, error))
    if (entry.is_regular_file() && !fs::exists(home / entry.path().filename()))
      fs::copy_file(entry.path(), home / entry.path().filename(), error);
}

void setUpHome(Machine& m, const Options& options, const char* argv0) {
  const fs::path home = options.home ? *options.home : defaultHome();
  const std::string named = options.home ? "--home " + home.string() : "the home folder " + home.string();
  std::error_code error;
  const bool exists = fs::exists(home, error);
  if (exists && !fs::is_directory(home, error)) refuse(named + ": not a folder");
  // A home named on the command line is filled only when it is new or empty: one the user keeps
  // is theirs.
  if (!options.home || !exists || fs::is_empty(home, error)) prepareHome(home, shippedData(argv0), named);
  mapStandardDrives(m.disk, fs::absolute(home));
  m.printer.spoolFolder = fs::absolute(home) / "printer";
}

// A drive named on the command line must be a folder now: a mistyped name would otherwise only
// show as "Disk not Ready" the first time the drive is used.
void checkDrives(const Options& options) {
  for (const auto& [letter, folder] : options.drives) {
    const std::string named = std::string("--drive ") + letter + "=" + folder.string();
    std::error_code error;
    if (!fs::exists(folder, error)) refuse(named + ": no such folder");
    if (!fs::is_directory(folder, error)) refuse(named + ": not a folder");
  }
}

// The drives named on the command line win over the standard ones.
void mapDrives(Machine& m, const Options& options) {
  for (const auto& [letter, folder] : options.drives) m.disk.drives[letter] = fs::absolute(folder);
}

// The printer file is made at the first byte printed; whether it can be is known at the start.
void setPrinterFile(Machine& m, const Options& options) {
  if (!options.printerFile) return;
  const fs::path file = fs::absolute(*options.printerFile);
  const std::string named = "--printer " + options.printerFile->string();
  std::error_code error;
  if (fs::is_directory(file, error)) refuse(named + ": a folder, not a file");
  if (!fs::is_directory(file.parent_path(), error)) refuse(named + ": no such folder " + file.parent_path().string());
  const fs::path written = fs::exists(file, error) ? file : file.parent_path();
  if (access(written.c_str(), W_OK) != 0) refuse(named + ": " + std::strerror(errno));
  m.printer.appendFile = file;
}

void applyFault(Machine& m, const std::string& fault) {
  const size_t equals = fault.find('=');
  if (equals == std::string::npos) usageError("--fault takes WHAT=HOW, not " + fault);
  const std::string what = fault.substr(0, equals), how = fault.substr(equals + 1);
  if (what == "printer") {
    if (how == "timeout") m.printer.fault = PrinterFault::Timeout;
    else if (how == "fault") m.printer.fault = PrinterFault::Fault;
    else if (how == "paper") m.printer.fault = PrinterFault::Paper;
    else usageError("unknown printer fault " + how);
    return;
  }
  if (what.size() != 1 || !std::isalpha(static_cast<unsigned char>(what[0])))
    usageError("unknown fault " + fault);
  DriveFaults& faults = m.disk.faults[static_cast<char>(std::toupper(what[0]))];
  if (how == "full") faults.full = true;
  else if (how == "protect") faults.writeProtected = true;
  else if (how == "notready") faults.notReady = true;
  else usageError("unknown drive fault " + how);
}

// The print command of the command line, else of merigraf.ini in the home folder.
std::vector<std::string> printCommandWords(const Options& options, const fs::path& home) {
  try {
    if (options.printCommand) return commandWords(*options.printCommand);
    return commandWords(readHomeSettings(home).printCommand.value_or(""));
  } catch (const std::runtime_error& error) {
    refuse(error.what());
  }
}

std::string readScript(const std::string& source) {
  if (source == "-") return {std::istreambuf_iterator<char>(std::cin), {}};
  std::string text;
  errno = 0;
  std::FILE* file = std::fopen(source.c_str(), "rb");
  if (file) {
    std::array<char, 4096> buffer;
    while (const size_t count = std::fread(buffer.data(), 1, buffer.size(), file)) text.append(buffer.data(), count);
  }
  const int reason = errno;
  const bool failed = !file || std::ferror(file);
  if (file) std::fclose(file);
  if (failed) refuse("--keys " + source + ": cannot read: " + std::strerror(reason));
  return text;
}

std::shared_ptr<KeyScript> loadScript(const std::string& source) {
  auto script = std::make_shared<KeyScript>();
  try {
    script->items = parseKeyScript(readScript(source));
  } catch (const KeyScriptError& error) {
    refuse("--keys " + source + ": " + error.what());
  }
  script->baseFolder = fs::current_path();
  return script;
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

// What a front end turns a click into keys with.
CursorReader cursorReader(Program& program) {
  return [&s = program.state] { return CursorView{s.cursorX, s.cursorY, s.stepX, s.stepY}; };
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
  } catch (const Interrupted&) {
    keepAcceptedDrawing(program);
    return interruptedStatus;
  } catch (const WindowError& error) {
    std::cerr << "merigraf: " << error.what() << "\n";
    keepAcceptedDrawing(program);
    return 1;
  }
}

}  // namespace

// Every option is checked before anything is written: a refused start leaves no trace.
int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "convert") return runConvert(argc - 2, argv + 2);
  const auto started = std::chrono::steady_clock::now();
  const Options options = parseOptions(argc, argv);
  auto program = std::make_unique<Program>();
  Machine& m = program->machine;
  for (const std::string& fault : options.faults) applyFault(m, fault);
  checkDrives(options);
  setPrinterFile(m, options);
  const std::shared_ptr<KeyScript> script = options.keys ? loadScript(*options.keys) : nullptr;
  if (options.printCommand) printCommandWords(options, {});  // refused before the home is made
  setUpHome(m, options, argv[0]);
  mapDrives(m, options);
  attachPaperPrinter(m, [&p = *program] { return printerLineByte(p.state.printerSetup); },
                     jobPdfs(printCommandWords(options, m.disk.home)));
  if (script) {
    script->programState = [&program] { return sessionStateJson(*program); };
    script->cursorView = cursorReader(*program);
    attachKeyScript(m, script);
  } else {
    try {
      attachWindow(m, options.window, started, cursorReader(*program));
    } catch (const WindowError& error) {
      std::cerr << "merigraf: " << error.what() << "\n";
      return 1;
    }
  }
  endAtInterruption(m);
  return runToTheEnd(*program);
}
