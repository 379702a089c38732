// A soak of random keys: seeded key sequences weighted toward what users press, each run on a
// fresh home folder holding figure files, screen files with their settings files, printer tables
// and default printer files of every form, good and broken. A run passes when the program takes
// its keys and, once they are used up, comes back to its command loop with every trap on (a few
// settling keys, Esc, n, Enter and answers of numbers, may take it there from a question), or is
// left through its own exit. While it runs, every workspace image and settings line it writes must read back as the
// drawing and the settings it has just accepted; afterwards no half-written file may be left and
// nothing may stand outside the home or under a name that is no DOS name. An end on an error, an
// exception that escapes, a run that stops taking keys or a file out of place is a finding. The
// seed and the keys of a finding are printed so that it can be played again with --keys. Some
// runs meet a disk or printer fault from their start.
//
//   merigraf_soak [--seed S] [--runs N] [--keys K] [--data DIR] [--fixtures DIR] [--keep]
//                 [--only RUN] [--no-huge-numbers] [--paper]
//
// --paper puts every finished print job on paper as the program does, its sheets and its PDF,
// so that the spool must hold for each job its .prn, at most the sheets the paper printer
// renders, and its PDF, with no job's file shared by another.
//
// --only RUN plays one run of the seed and keeps the home as it was before the run in
// /tmp/merigraf-soak-RUN with the keys in keys.txt beside it, to be played again with
// merigraf --home /tmp/merigraf-soak-RUN/home --keys /tmp/merigraf-soak-RUN/keys.txt and the
// --fault option that it names.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "../unit/test_support.h"
#include "frontend/key_script.h"
#include "frontend/paper_pdf.h"
#include "frontend/paper_printer.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "platform/printer.h"
#include "printing/printer_table.h"
#include "session/command_loop.h"
#include "session/session_state.h"
#include "session/startup.h"
#include "session/workspace.h"

namespace fs = std::filesystem;

namespace {

struct SoakOptions {
  uint64_t seed = 1;
  int runs = 100;
  int keysPerRun = 300;
  fs::path data = MERIGRAF_DATA;
  fs::path fixtures = MERIGRAF_FIXTURES;
  bool keep = false;
  bool hugeNumbers = true;
  int only = -1;  // plays this run alone, with a copy of its home and its keys kept beside
  bool paper = false;
};

// A key and how often, relative to the others, it is pressed.
struct WeightedKey {
  const char* keys;
  int weight;
};

// Function keys and the answers of their option lines first, then moves, then the rest: numbers
// typed and answered, the names of the files in the home, typed lines and odd bytes.
constexpr WeightedKey keyTable[] = {
    {"{F1}", 6},      {"{F3}", 4},        {"{F4}", 3},        {"{F5}", 4},       {"{F6}", 4},
    {"{F7}", 8},      {"{F8}", 3},        {"{F9}", 3},        {"{F10}", 5},      {"{F2}", 1},
    {"{Enter}", 14},  {"{Esc}", 6},       {"y", 8},           {"n", 8},          {"h", 2},
    {"{Up}", 6},      {"{Down}", 6},      {"{Left}", 6},      {"{Right}", 6},    {"{Up*12}", 2},
    {"{Right*40}", 2}, {"{Home}", 2},     {"{End}", 2},       {"{PgUp}", 2},     {"{PgDn}", 2},
    {"{Ctrl-Home}", 1}, {"{Ctrl-End}", 1}, {"{Ctrl-PgUp}", 1}, {"{Ctrl-PgDn}", 2}, {"{Shift-Tab}", 2},
    {"{Tab}", 1},     {"{Backspace}", 2}, {"{Ins}", 1},       {"{Del}", 1},      {"{Space}", 3},
    {"{Alt-E}", 1},   {"{Alt-R}", 1},     {"{Alt-Z}", 1},     {"{Alt-P}", 1},    {"{Ctrl-R}", 1},
    {"{Ctrl-E}", 1},  {"{Ctrl-A}", 1},    {"{Chr-0}", 1},     {"{Chr-255}", 1},  {"{Chr-26}", 1},
    {"{PrtSc}", 1},   {"{Alt-S}", 1},     {"{Alt-W}", 1},
    {"0", 2},         {"1", 3},           {"2", 3},           {"3", 2},          {"5", 2},
    {"7", 1},         {"9", 2},           {"-", 1},           {".", 1},          {"1e39", 1},
    {"99999", 1},     {"-32768", 1},      {"132", 1},         {"80", 1},         {"13", 1},
    {"1{Enter}", 3},  {"2{Enter}", 2},    {"10{Enter}", 2},   {"45{Enter}", 2},  {"0{Enter}", 1},
    {"1,1{Enter}", 2}, {"-3{Enter}", 1},  {"300{Enter}", 1},
    {"a", 2},         {"b", 2},           {"c", 2},           {"d", 1},          {"e", 2},
    {"E", 1},         {"f", 1},           {"F", 1},           {"g", 2},          {"k", 1},
    {"l", 1},         {"m", 2},           {"M", 2},           {"o", 3},          {"p", 2},
    {"r", 3},         {"R", 2},           {"s", 4},           {"S", 1},          {"t", 3},
    {"u", 1},         {"U", 1},           {"v", 2},           {"w", 3},          {"W", 2},
    {"x", 1},         {"z", 3},           {"Z", 2},           {"A", 1},          {"C", 1},
    {"J", 1},         {"$", 1},           {"+", 1},           {"*", 1},          {"\"", 1},
    {",", 1},
    {"mark.fig", 2},  {"b:mark.fig", 2},  {"broken.fig", 1},  {"b:notimage.pic", 1},
    {"b:plan", 2},    {"plan", 2},        {"bare", 1},        {"odd", 1},        {"broken.scn", 1},
    {"new", 2},         {"prntr3.tbl", 1},  {"mergf.dft", 1},
    {"a:", 1},        {"c:x", 1},         {"..\\x", 1},       {"b:/x", 1},       {"b:*.*", 1},
    {"b:AVeryLongNameThatGoesOnAndOnPastEveryLimitOfTheScreenRow.fig", 1},
    {"A{Space}title,{Space}with{Space}a{Space}comma", 1},
};

// Numbers past the range of a real, which some questions do not yet refuse.
constexpr std::string_view hugeNumber = "1e39";

std::string randomKeys(std::mt19937_64& random, int count, bool hugeNumbers) {
  std::vector<int> weights;
  for (const WeightedKey& key : keyTable) weights.push_back(!hugeNumbers && key.keys == hugeNumber ? 0 : key.weight);
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  std::string keys;
  for (int i = 0; i < count; ++i) {
    keys += keyTable[pick(random)].keys;
    keys += ' ';
  }
  return keys;
}

template <typename T>
const T& oneOf(std::mt19937_64& random, const std::vector<T>& choices) {
  return choices[random() % choices.size()];
}

// A few bytes changed at random and, every other time, the rest cut off somewhere.
std::string broken(std::string bytes, std::mt19937_64& random) {
  if (bytes.empty()) return bytes;
  std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
  for (int i = 0; i < 4; ++i) bytes[at(random)] = char(random());
  if (random() % 2) bytes.resize(at(random));
  return bytes;
}

// A memory image of a screen: the marker, segment 0xB800, offset 0, the length, the data, and
// the end-of-file byte. The picture is a few boxes of random colours with a title row.
std::string screenImage(std::mt19937_64& random) {
  std::string data(videoMemorySize, '\0');
  for (int box = 0; box < 6; ++box) {
    const int x = random() % 70, y = random() % 180, width = 1 + random() % 10, height = 1 + random() % 20;
    const char fill = char(random());
    for (int row = y; row < std::min(200, y + height); ++row)
      for (int column = x; column < x + width; ++column) data[rowOffset(row) + column] = fill;
  }
  return std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + data + "\x1A";
}

std::string brokenImage(std::mt19937_64& random) {
  const std::string image = screenImage(random);
  return oneOf<std::string>(random, {broken(image, random), image.substr(0, 7), image.substr(0, 100),
                                     "\xFE" + image.substr(1), std::string("\xFD\x00\xB8\x00\x00\xFF\xFF", 7),
                                     "", "\x1A", "not an image at all\r\n"});
}

const std::vector<std::string> goodSettings = {"2.5,\"ft\",5\r\n\x1A", "1,\"mm\",10\r\n\x1A",
                                               "0.004,\"km\",0.25\r\n\x1A", "3,\"\",0\r\n\x1A"};
const std::vector<std::string> badSettings = {
    "",           "\x1A",          "2.5\r\n",          "2.5,\"ft\"\r\n",   "x,y,z\r\n",
    "0,\"u\",1\r\n", "-3,\"u\",-1\r\n", "1e39,\"u\",1e39\r\n", "1e-39,\"u\",5\r\n",
    "2,\"an endless unit name that goes on and on past the row\",1\r\n", "2,\"a\"b\",3\r\n",
    "\"ft\",2.5,5\r\n", "2,\"u\n\",3\r\n"};

// A printer table as the set-up writes it: six quoted fields back to back.
std::string printerTable(const std::vector<std::string>& fields) {
  std::string line = "\"";
  for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : "\"\"") + fields[i];
  return line + "\"\r\n\x1A";
}

std::string anyPrinterTable(std::mt19937_64& random) {
  const std::string pica = "\x1bP\x0f\x1b\x33\x0f", elite = "\x12\x1bM\x1b\x33\x12";
  const std::vector<std::string> tables = {
      printerTable({"Dot matrix 80", "13", "80", pica, elite, "\x12\x1bP\x1b\x30"}),
      printerTable({"Dot matrix 132", "10", "132", pica, "", "\x12\x1bP\x1b\x30"}),
      printerTable({"No pitches", "13", "80", "", "", ""}),
      printerTable({"Zero codes", "13", "80", std::string(3, '\0'), "\x1b\x30", std::string(1, '\0')}),
      printerTable({"Odd line end", "300", "1e39", pica, elite, pica}),
      printerTable({"Wide", "-1", "99999", pica, elite, pica}),
      printerTable({"Words", "thirteen", "eighty", pica, elite, pica}),
      printerTable({std::string(300, 'N'), "13", "80", std::string(300, '\x1b'), elite, pica}),
      printerTable({"A \"quoted\" name", "13", "80", pica, elite, pica}),
      printerTable({"Cut", "13", "80", "\x1b\x1a", elite, pica}),
      printerTable({"Three fields", "13", "80"}),
      "", "\x1A", "no quotes at all\r\n\x1A"};
  const std::string& table = oneOf(random, tables);
  return random() % 4 ? table : broken(table, random);
}

const std::vector<std::string> defaultPrinters = {" 1 \r\n\x1A", " 2 \r\n\x1A", " 3 \r\n\x1A", " 0 \r\n\x1A",
                                                  "-4 \r\n\x1A", " 12 \r\n\x1A", " 99999 \r\n\x1A",
                                                  "", "\x1A", "abc\r\n\x1A", " 1e39 \r\n"};

// The shipped files in either screen mode with a random update frequency, the test fixtures on drive b with broken
// copies beside, screen files with settings files good and bad, the workspace files of an
// earlier session, printer tables 1 to 9 of every form and a default printer file of any form.
// The home lies alone in a folder of its own, so that a file written outside it shows.
fs::path freshRun(const SoakOptions& options, std::mt19937_64& random) {
  char pattern[] = "/tmp/merigraf-soak-XXXXXX";
  const fs::path run = mkdtemp(pattern);
  const fs::path home = run / "home";
  fs::create_directories(home / "a");
  fs::create_directories(home / "b");
  for (const auto& entry : fs::directory_iterator(options.data))
    fs::copy_file(entry.path(), home / entry.path().filename());
  std::string defaults = fileBytes(home / "vesk.dft");
  const size_t frequency = defaults.find("\n4\r\n");
  if (frequency != std::string::npos) defaults[frequency + 1] = oneOf<char>(random, {'1', '2', '4'});
  if (defaults.starts_with("\"m\"")) defaults[1] = oneOf<char>(random, {'m', 'h'});
  putFile(home / "vesk.dft", defaults);
  for (const auto& entry : fs::directory_iterator(options.fixtures)) {
    if (!entry.is_regular_file()) continue;
    fs::copy_file(entry.path(), home / "b" / entry.path().filename());
    putFile(home / "b" / ("broken" + entry.path().extension().string()), broken(fileBytes(entry.path()), random));
  }
  const fs::path b = home / "b";
  putFile(b / "plan.scn", screenImage(random));
  putFile(b / "plan.dat", oneOf(random, goodSettings));
  putFile(b / "bare.scn", screenImage(random));
  putFile(b / "odd.scn", random() % 2 ? screenImage(random) : brokenImage(random));
  putFile(b / "odd.dat", oneOf(random, badSettings));
  putFile(b / "broken.scn", brokenImage(random));
  putFile(b / "broken.dat", broken(oneOf(random, goodSettings), random));
  if (random() % 2) {
    putFile(b / "wrkspc.scn", random() % 2 ? screenImage(random) : brokenImage(random));
    putFile(b / "wrkspc2.scn", random() % 2 ? screenImage(random) : brokenImage(random));
    putFile(b / "wrkspc.dat", random() % 2 ? oneOf(random, goodSettings) : oneOf(random, badSettings));
  }
  for (char digit = '1'; digit <= '9'; ++digit)
    if (random() % 3) putFile(home / (std::string("prntr") + digit + ".tbl"), anyPrinterTable(random));
  putFile(home / "mergf.dft", oneOf(random, defaultPrinters));
  return run;
}

// Raised by a check that fails while the program runs; no part of the program catches it.
struct SoakFinding {
  std::string what;
};

struct FileMark {
  ino_t inode = 0;
  int64_t modified = 0;
  off_t size = -1;
  bool operator==(const FileMark&) const = default;
};

std::optional<FileMark> markOf(const fs::path& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileMark{status.st_ino, status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec,
                  status.st_size};
}

std::map<fs::path, FileMark> marksUnder(const fs::path& folder) {
  std::map<fs::path, FileMark> marks;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      if (auto mark = markOf(entry.path())) marks[entry.path()] = *mark;
  return marks;
}

constexpr std::string_view screenHeader{"\xFD\x00\xB8\x00\x00\x00\x40", 7};

bool isWholeScreenImage(const std::string& bytes) {
  return bytes.size() == 7 + videoMemorySize + 1 && bytes.starts_with(screenHeader) && bytes.back() == '\x1A';
}

bool isWholeMemoryImage(const std::string& bytes) {
  if (bytes.size() < 8 || static_cast<uint8_t>(bytes[0]) != 0xFD) return false;
  const size_t length = static_cast<uint8_t>(bytes[5]) | static_cast<uint8_t>(bytes[6]) << 8;
  return bytes.size() == 7 + length + 1 && bytes.back() == '\x1A';
}

// The workspace must hold what was accepted: the image the four strips of its half make (the
// message row aside), and the settings as they stand. Checked whenever the program takes a key
// after it has written one of the files.
struct WorkspaceWatch {
  fs::path folder;
  std::optional<FileMark> top, bottom, settings;

  void begin() {
    top = markOf(folder / "wrkspc.scn");
    bottom = markOf(folder / "wrkspc2.scn");
    settings = markOf(folder / "wrkspc.dat");
  }

  void check(Program& p) {
    checkImage(p, "wrkspc.scn", top, 1);
    checkImage(p, "wrkspc2.scn", bottom, 5);
    checkSettings(p);
  }

  // A store that wrote the workspace leaves the save counter at 1; once it has moved on, a later
  // store (a pending function key may make one before the next key) has changed the strips
  // without a write, as it may.
  void checkImage(Program& p, const char* name, std::optional<FileMark>& seen, int firstStrip) {
    const std::optional<FileMark> now = markOf(folder / name);
    if (now == seen) return;
    seen = now;
    if (!now || p.state.saveCounter != 1) return;
    const std::string bytes = fileBytes(folder / name);
    if (!isWholeScreenImage(bytes)) throw SoakFinding{std::string(name) + " is no whole screen image"};
    Machine strips;
    setScreenMode(strips, p.state.screenMode);
    for (int i = 0; i < 4; ++i)
      putBlock(strips, 0, static_cast<int16_t>(48 * i), pageBlock(p.state, firstStrip + i), PutMode::Pset);
    for (int y = 0; y < 192; ++y)
      if (bytes.compare(7 + rowOffset(y), 80,
                        reinterpret_cast<const char*>(strips.display.memory.data()) + rowOffset(y), 80) != 0)
        throw SoakFinding{std::string(name) + " differs from the accepted strips at pixel row " +
                          std::to_string(y) + "; the screen shows:\n" + screenText(p.machine)};
  }

  void checkSettings(Program& p) {
    const std::optional<FileMark> now = markOf(folder / "wrkspc.dat");
    if (now == settings) return;
    settings = now;
    if (!now || p.state.saveCounter != 1) return;
    auto reader = std::make_unique<Program>();
    mapStandardDrives(reader->machine.disk, p.machine.disk.home);
    try {
      readSettingsFile(*reader, p.state.workspaceDrive + "wrkspc.dat");
    } catch (const PlatformError& error) {
      throw SoakFinding{"wrkspc.dat does not read back: " + std::string(platformMessage(error.number))};
    }
    const SessionState &read = reader->state, &s = p.state;
    const auto near = [](float a, float b) { return a == b || std::fabs(a - b) <= 1e-6f * std::fabs(b); };
    if (!near(read.scale, s.scale) || read.unitsName != s.unitsName || !near(read.gridStep, s.gridStep))
      throw SoakFinding{"wrkspc.dat reads back as " + std::to_string(read.scale) + ",\"" + read.unitsName +
                        "\"," + std::to_string(read.gridStep) + " for the settings " +
                        std::to_string(s.scale) + ",\"" + s.unitsName + "\"," + std::to_string(s.gridStep)};
  }
};

enum class Ending { Settled, Exit, Finding };

struct RunOutcome {
  Ending ending = Ending::Finding;
  std::string what;
  long keysTaken = 0;
  long settlingKeys = 0;
};

// Once the random keys are used up, the program is led back to its command loop with keys that
// close a question, a menu or a line, drawn at random so that no question sees only one; a
// program that does not get there in so many keys is stuck in some wait of its own.
constexpr int settlingLimit = 400;
constexpr long patientPolls = 100000;
constexpr std::array<const char*, 14> settlingKeys = {
    "{Esc}", "n", "{Enter}", "1 {Enter}", "2 {Enter}", "3 {Enter}", "1,1 {Enter}", "80 {Enter}",
    "500 {Enter}", "3000 {Enter}", "10000 {Enter}", "30000 {Enter}", "v", "h"};

// A fault that a run may meet from its start: a drawings drive that is full, protected or not
// ready, a full home drive, or a printer that fails every byte. The home drive is always ready,
// as the program cannot start without its defaults file.
struct RunFault {
  char drive = 0;
  DriveFaults faults;
  PrinterFault printer = PrinterFault::None;
};

RunFault anyFault(std::mt19937_64& random) {
  const std::vector<RunFault> faults = {
      {},
      {},
      {},
      {'B', {true, false, false}, PrinterFault::None},
      {'B', {false, true, false}, PrinterFault::None},
      {'B', {false, false, true}, PrinterFault::None},
      {'C', {true, false, false}, PrinterFault::None},
      {0, {}, PrinterFault::Timeout},
      {0, {}, PrinterFault::Fault},
      {0, {}, PrinterFault::Paper},
  };
  return oneOf(random, faults);
}

// The command-line option that sets the fault, to play the run again with the program.
std::string faultOption(const RunFault& fault) {
  if (fault.drive != 0) {
    const char* how = fault.faults.full ? "full" : fault.faults.writeProtected ? "protect" : "notready";
    return std::string("--fault ") + char(std::tolower(fault.drive)) + "=" + how;
  }
  switch (fault.printer) {
    case PrinterFault::Timeout: return "--fault printer=timeout";
    case PrinterFault::Fault: return "--fault printer=fault";
    case PrinterFault::Paper: return "--fault printer=paper";
    case PrinterFault::None: break;
  }
  return "";
}

RunOutcome playOnce(const fs::path& home, const std::string& keys, const RunFault& fault,
                    bool traceSettling, bool paper) {
  auto program = std::make_unique<Program>();
  Machine& m = program->machine;
  mapStandardDrives(m.disk, home);
  m.printer.spoolFolder = home / "printer";
  if (fault.drive != 0) m.disk.faults[fault.drive] = fault.faults;
  m.printer.fault = fault.printer;
  if (paper) attachPaperPrinter(m, [&p = *program] { return printerLineByte(p.state.printerSetup); }, jobPdfs({}));
  auto script = std::make_shared<KeyScript>();
  script->items = parseKeyScript(keys);
  script->baseFolder = home;
  attachKeyScript(m, script);
  RunOutcome outcome;
  bool settling = false, settled = false;
  std::string lastKey, settlingPlayed;
  std::minstd_rand settlingRandom(keys.size());
  WorkspaceWatch workspace{home / "b", {}, {}, {}};
  workspace.begin();
  const auto takeFromScript = m.frontEnd.takeKey;
  // A long task that polls for Esc between its steps (a turn of very many steps) is stopped
  // with Esc once the keys are used up, as a user would.
  long emptyPolls = 0;
  m.frontEnd.takeKey = [&](Machine& machine) -> std::optional<std::string> {
    workspace.check(*program);
    std::optional<std::string> key = takeFromScript(machine);
    if (key && !settling) {
      ++outcome.keysTaken;
      lastKey = *key;
    }
    emptyPolls = key ? 0 : emptyPolls + 1;
    if (emptyPolls == patientPolls) {
      emptyPolls = 0;
      settling = true;
      ++outcome.settlingKeys;
      return std::string("\x1b");
    }
    return key;
  };
  m.frontEnd.idleWait = [&](Machine& machine) {
    if (!script->items.empty()) return;
    settling = true;
    if (pollingForCommand(machine)) {
      settled = true;
      throw ProgramEnd{0, ""};
    }
    if (outcome.settlingKeys >= settlingLimit)
      throw SoakFinding{"not back at the command loop after " + std::to_string(settlingLimit) +
                        " settling keys (" + settlingPlayed + "); the screen shows:\n" + screenText(machine)};
    ++outcome.settlingKeys;
    const char* const settlingKey = settlingKeys[settlingRandom() % settlingKeys.size()];
    settlingPlayed += std::string(settlingKey) + " ";
    if (traceSettling) std::cerr << "settling: " << settlingKey << "\n";
    script->items = parseKeyScript(settlingKey);
  };
  try {
    runSession(*program, [&program] { startUp(*program); });
  } catch (const ProgramEnd& end) {
    if (end.status != 0) outcome.what = "the program ended: " + end.message;
    else if (settled) outcome.ending = Ending::Settled;
    else if (lastKey == "y") outcome.ending = Ending::Exit;
    else outcome.what = "the program ended without its exit, after the key \"" + lastKey + "\"";
  } catch (const SoakFinding& finding) {
    outcome.what = finding.what + " (after " + std::to_string(outcome.keysTaken) + " keys taken)";
  } catch (const std::exception& escaped) {
    outcome.what = std::string("exception: ") + escaped.what();
  } catch (...) {
    outcome.what = "an exception that is no error";
  }
  return outcome;
}

bool isDosName(const std::string& name) {
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot), extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  const auto plain = [](const std::string& part) {
    return std::none_of(part.begin(), part.end(), [](char c) { return c == '.' || c == '/' || c == '\\'; });
  };
  return !base.empty() && base.size() <= 8 && extension.size() <= 3 && plain(base) && plain(extension);
}

// A file of the printer's spool: job-N.prn, or with the paper printer attached a sheet job-N-K.png
// (K no more than the sheets a job renders) or job-N.pdf, each of a job whose .prn is there.
std::string checkSpoolFile(const fs::path& spool, const std::string& name) {
  const auto digits = [](const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const fs::path file(name);
  const std::string stem = file.stem().string(), extension = file.extension().string();
  if (!stem.starts_with("job-")) return "a stray file in the spool: " + name;
  std::string job = stem.substr(4);
  if (extension == ".png") {
    const size_t dash = job.find('-');
    if (dash == std::string::npos || !digits(job.substr(dash + 1))) return "a stray file in the spool: " + name;
    if (std::stoul(job.substr(dash + 1)) > mostSheetsRendered) return "a sheet past the last one rendered: " + name;
    job.resize(dash);
  } else if (extension != ".pdf" && extension != ".prn") {
    return "a stray file in the spool: " + name;
  }
  if (!digits(job)) return "a stray file in the spool: " + name;
  if (!fs::exists(spool / ("job-" + job + ".prn"))) return "a sheet or PDF of no job: " + name;
  return "";
}

// What a run leaves on disk: nothing beside the home, no folder but the drives and the printer's
// spool, every name a DOS name, and every file the program wrote whole.
std::string checkFiles(const fs::path& run, const std::map<fs::path, FileMark>& before) {
  for (const auto& entry : fs::directory_iterator(run))
    if (entry.path().filename() != "home") return "a file outside the home: " + entry.path().string();
  const fs::path home = run / "home";
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    const fs::path relative = fs::relative(entry.path(), home);
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) {
      if (relative != "a" && relative != "b" && relative != "printer")
        return "a folder made: " + relative.string();
      continue;
    }
    if (relative.parent_path() == "printer") {
      if (const std::string fault = checkSpoolFile(home / "printer", name); !fault.empty()) return fault;
      continue;
    }
    if (!isDosName(name)) return "a file that no DOS name names: " + relative.string();
    const auto old = before.find(entry.path());
    if (old != before.end() && markOf(entry.path()) == old->second) continue;
    // Any name may hold a figure of any form, so a file is judged by its first byte.
    const std::string bytes = fileBytes(entry.path());
    const bool image = !bytes.empty() && static_cast<uint8_t>(bytes[0]) == 0xFD;
    const bool whole = image ? isWholeMemoryImage(bytes) : !bytes.empty() && bytes.back() == '\x1A';
    if (!whole) return "a file written but not whole: " + relative.string();
  }
  return "";
}

void keepForReplay(const fs::path& folder, int run, const std::string& keys, const std::string& fault) {
  const fs::path replay = "/tmp/merigraf-soak-" + std::to_string(run);
  fs::remove_all(replay);
  fs::create_directories(replay);
  fs::copy(folder / "home", replay / "home", fs::copy_options::recursive);
  putFile(replay / "keys.txt", keys);
  std::cerr << "run " << run << " kept in " << replay << (fault.empty() ? "" : ", played with " + fault) << "\n";
}

void report(const SoakOptions& options, int run, const std::string& keys, const std::string& what,
            const fs::path& home) {
  std::cerr << "soak finding in run " << run << " of seed " << options.seed << ": " << what
            << "\nhome: " << home << "\nkeys: " << keys << "\n";
}

// A sanitizer report ends the process at once; the run it came from is named on the way out.
std::string runUnderWay;

#if defined(__SANITIZE_ADDRESS__)
void nameRunUnderWay() { std::cerr << "soak finding: a sanitizer report in " << runUnderWay << "\n"; }
#endif

bool parseOptions(int argc, char** argv, SoakOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--seed" && hasValue) options.seed = std::stoull(argv[++i]);
    else if (option == "--runs" && hasValue) options.runs = std::stoi(argv[++i]);
    else if (option == "--keys" && hasValue) options.keysPerRun = std::stoi(argv[++i]);
    else if (option == "--data" && hasValue) options.data = argv[++i];
    else if (option == "--fixtures" && hasValue) options.fixtures = argv[++i];
    else if (option == "--keep") options.keep = true;
    else if (option == "--no-huge-numbers") options.hugeNumbers = false;
    else if (option == "--only" && hasValue) options.only = std::stoi(argv[++i]);
    else if (option == "--paper") options.paper = true;
    else {
      std::cerr << "usage: merigraf_soak [--seed S] [--runs N] [--keys K] [--data DIR] "
                   "[--fixtures DIR] [--keep] [--only RUN] [--no-huge-numbers] [--paper]\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  if (!parseOptions(argc, argv, options)) return 2;
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(nameRunUnderWay);
#endif
  std::mt19937_64 random(options.seed);
  long keysTaken = 0, settlingKeys = 0;
  int exits = 0;
  const auto started = std::chrono::steady_clock::now();
  // The paper printer names every sheet it saves; a soak of thousands of jobs keeps quiet.
  std::ofstream quiet;
  std::streambuf* const said = options.paper ? std::cout.rdbuf(quiet.rdbuf()) : nullptr;
  for (int run = 0; run < options.runs; ++run) {
    const fs::path folder = freshRun(options, random);
    const fs::path home = folder / "home";
    const std::string keys = randomKeys(random, options.keysPerRun, options.hugeNumbers);
    const RunFault fault = anyFault(random);
    if (options.only >= 0 && run != options.only) {
      fs::remove_all(folder);
      continue;
    }
    if (run == options.only) keepForReplay(folder, run, keys, faultOption(fault));
    const std::map<fs::path, FileMark> before = marksUnder(home);
    // The program has no thread of its own: a run that stops taking keys can only be left
    // behind, so a hang ends the whole soak after its report.
    runUnderWay = "run " + std::to_string(run) + " of seed " + std::to_string(options.seed) + ": home " +
                  home.string() + "\nkeys: " + keys;
    std::packaged_task<RunOutcome()> task([&] { return playOnce(home, keys, fault, run == options.only, options.paper); });
    std::future<RunOutcome> outcome = task.get_future();
    std::thread worker(std::move(task));
    if (outcome.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      report(options, run, keys, "no key taken for 20 s (a hang)", home);
      std::_Exit(1);
    }
    worker.join();
    const RunOutcome result = outcome.get();
    std::string finding = result.ending == Ending::Finding ? result.what : checkFiles(folder, before);
    if (!finding.empty()) {
      report(options, run, keys, finding, home);
      return 1;
    }
    keysTaken += result.keysTaken;
    settlingKeys += result.settlingKeys;
    exits += result.ending == Ending::Exit;
    if (!options.keep) fs::remove_all(folder);
  }
  if (said) std::cout.rdbuf(said);
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  std::cout << "soak of seed " << options.seed << ": " << options.runs << " runs, " << keysTaken
            << " keys taken (" << settlingKeys << " settling keys besides, " << exits
            << " runs left through the exit) in " << seconds << " s, no finding\n";
  return 0;
}
