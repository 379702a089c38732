// A soak of random keys: seeded key sequences weighted toward what users press, each run on a
// fresh home folder holding figure files of every form, good and broken. A run passes when the
// program takes every key and waits for the next one (or is left through its own exit); an end
// on an error, an exception that escapes or a run that stops taking keys is a finding. The seed
// and the keys of a finding are printed so that it can be played again with --keys.
//
//   merigraf_soak [--seed S] [--runs N] [--keys K] [--data DIR] [--fixtures DIR] [--keep]
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "frontend/key_script.h"
#include "platform/disk.h"
#include "platform/platform_error.h"
#include "session/command_loop.h"
#include "session/session_state.h"
#include "session/startup.h"

namespace fs = std::filesystem;

namespace {

struct SoakOptions {
  uint64_t seed = 1;
  int runs = 100;
  int keysPerRun = 300;
  fs::path data = MERIGRAF_DATA;
  fs::path fixtures = MERIGRAF_FIXTURES;
  bool keep = false;
};

// A key and how often, relative to the others, it is pressed.
struct WeightedKey {
  const char* keys;
  int weight;
};

// Function keys and the answers of their option lines first, then moves, then the rest.
constexpr WeightedKey keyTable[] = {
    {"{F1}", 6},      {"{F3}", 3},        {"{F4}", 3},        {"{F5}", 4},       {"{F6}", 4},
    {"{F7}", 8},      {"{F8}", 3},        {"{F9}", 3},        {"{F10}", 3},      {"{F2}", 1},
    {"{Enter}", 14},  {"{Esc}", 6},       {"y", 8},           {"n", 8},          {"h", 2},
    {"{Up}", 6},      {"{Down}", 6},      {"{Left}", 6},      {"{Right}", 6},    {"{Up*12}", 2},
    {"{Right*40}", 2}, {"{Home}", 2},     {"{End}", 2},       {"{PgUp}", 2},     {"{PgDn}", 2},
    {"{Ctrl-Home}", 1}, {"{Ctrl-End}", 1}, {"{Ctrl-PgUp}", 1}, {"{Ctrl-PgDn}", 2}, {"{Shift-Tab}", 2},
    {"{Tab}", 1},     {"{Backspace}", 2}, {"{Ins}", 1},       {"{Del}", 1},      {"{Space}", 3},
    {"{Alt-E}", 1},   {"{Alt-R}", 1},     {"{Alt-Z}", 1},     {"{Alt-P}", 1},    {"{Ctrl-R}", 1},
    {"{Ctrl-E}", 1},  {"{Ctrl-A}", 1},    {"{Chr-0}", 1},     {"{Chr-255}", 1},  {"{Chr-26}", 1},
    {"0", 2},         {"1", 3},           {"2", 3},           {"5", 2},          {"9", 2},
    {"-", 1},         {".", 1},           {"1e39", 1},        {"99999", 1},      {"-32768", 1},
    {"a", 2},         {"b", 2},           {"c", 2},           {"d", 1},          {"e", 2},
    {"E", 1},         {"f", 1},           {"F", 1},           {"g", 2},          {"k", 1},
    {"l", 1},         {"m", 2},           {"M", 2},           {"o", 2},          {"p", 2},
    {"r", 3},         {"R", 2},           {"s", 3},           {"S", 1},          {"t", 3},
    {"u", 1},         {"U", 1},           {"v", 2},           {"w", 2},          {"W", 1},
    {"x", 1},         {"z", 3},           {"Z", 2},           {"A", 1},          {"C", 1},
    {"J", 1},         {"$", 1},           {"+", 1},           {"*", 1},
    {"mark.fig", 2},  {"b:mark.fig", 2},  {"broken.fig", 1},  {"b:notimage.pic", 1},
    {"b:plan", 1},    {"a:", 1},          {"c:x", 1},         {"..\\x", 1},
    {"b:AVeryLongNameThatGoesOnAndOnPastEveryLimitOfTheScreenRow.fig", 1},
};

std::string randomKeys(std::mt19937_64& random, int count) {
  std::vector<int> weights;
  for (const WeightedKey& key : keyTable) weights.push_back(key.weight);
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  std::string keys;
  for (int i = 0; i < count; ++i) {
    keys += keyTable[pick(random)].keys;
    keys += ' ';
  }
  return keys;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The shipped files, the test fixtures on drive b, and broken copies of them beside.
fs::path freshHome(const SoakOptions& options, std::mt19937_64& random) {
  char pattern[] = "/tmp/merigraf-soak-XXXXXX";
  const fs::path home = mkdtemp(pattern);
  fs::create_directories(home / "a");
  fs::create_directories(home / "b");
  for (const auto& entry : fs::directory_iterator(options.data))
    fs::copy_file(entry.path(), home / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(options.fixtures)) {
    if (!entry.is_regular_file()) continue;
    fs::copy_file(entry.path(), home / "b" / entry.path().filename());
    std::string broken = readFile(entry.path());
    std::uniform_int_distribution<size_t> at(0, broken.empty() ? 0 : broken.size() - 1);
    for (int i = 0; i < 4 && !broken.empty(); ++i) broken[at(random)] = char(random());
    if (!broken.empty() && random() % 2) broken.resize(at(random));
    writeFile(home / "b" / ("broken" + entry.path().extension().string()), broken);
  }
  return home;
}

struct RunOutcome {
  int status = 0;
  std::string message;
};

RunOutcome playOnce(const fs::path& home, const std::string& keys) {
  auto program = std::make_unique<Program>();
  mapStandardDrives(program->machine.disk, home);
  program->machine.printer.spoolFolder = home / "printer";
  auto script = std::make_shared<KeyScript>();
  script->items = parseKeyScript(keys);
  script->baseFolder = home;
  attachKeyScript(program->machine, script);
  try {
    runSession(*program, [&program] { startUp(*program); });
  } catch (const ProgramEnd& end) {
    return {end.status, end.message};
  } catch (const std::exception& escaped) {
    return {-1, std::string("exception: ") + escaped.what()};
  } catch (...) {
    return {-1, "an exception that is no error"};
  }
}

void report(const SoakOptions& options, int run, const std::string& keys, const std::string& what,
            const fs::path& home) {
  std::cerr << "soak finding in run " << run << " of seed " << options.seed << ": " << what
            << "\nhome: " << home << "\nkeys: " << keys << "\n";
}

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
    else {
      std::cerr << "usage: merigraf_soak [--seed S] [--runs N] [--keys K] [--data DIR] "
                   "[--fixtures DIR] [--keep]\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  if (!parseOptions(argc, argv, options)) return 2;
  std::mt19937_64 random(options.seed);
  long keysPlayed = 0;
  for (int run = 0; run < options.runs; ++run) {
    const fs::path home = freshHome(options, random);
    const std::string keys = randomKeys(random, options.keysPerRun);
    // The program has no thread of its own: a run that stops taking keys can only be left
    // behind, so a hang ends the whole soak after its report.
    std::packaged_task<RunOutcome()> task([&] { return playOnce(home, keys); });
    std::future<RunOutcome> outcome = task.get_future();
    std::thread worker(std::move(task));
    if (outcome.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      report(options, run, keys, "no key taken for 20 s (a hang)", home);
      std::_Exit(1);
    }
    worker.join();
    const RunOutcome result = outcome.get();
    if (result.status != 0) {
      report(options, run, keys, "the program ended: " + result.message, home);
      return 1;
    }
    keysPlayed += options.keysPerRun;
    if (!options.keep) fs::remove_all(home);
  }
  std::cout << "soak of seed " << options.seed << ": " << options.runs << " runs, " << keysPlayed
            << " keys, no finding\n";
  return 0;
}
