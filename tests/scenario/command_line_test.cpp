// The command line: a start that cannot be made is refused with one line naming what is wrong
// and status 2, before anything is written; only a command line that is not made of the options
// gets the usage text; a snapshot that cannot be written ends the run with one line, status 1.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "scenario.h"
#include "session/startup.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status = -1;
  std::string out, errors;
};

// The program with these arguments, started in the scenario's work folder, standard input empty;
// `environment` runs it through env (for example "-u DISPLAY").
Outcome runProgram(const Scenario& scenario, const std::string& arguments, const std::string& environment = "") {
  const std::string command = "cd '" + scenario.work.string() + "' && env " + environment + " " MERIGRAF_BINARY " " +
                              arguments + " </dev/null >out.txt 2>errors.txt";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, scenario.read("out.txt"), scenario.read("errors.txt")};
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Every file below the folder, so that a refused start can be seen to have written nothing.
std::vector<fs::path> filesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(CommandLine, AStartThatCannotBeMadeIsRefusedWithOneLineAndWritesNothing) {
  struct Case {
    const char* arguments;  // "W/" stands for the work folder
    const char* line;
  };
  const Case cases[] = {
      {"--home W/plain.txt", "merigraf: --home W/plain.txt: not a folder\n"},
      {"--home=W/new --drive A=W/plain.txt", "merigraf: --drive A=W/plain.txt: not a folder\n"},
      {"--home=W/new --drive b=W/nowhere", "merigraf: --drive B=W/nowhere: no such folder\n"},
      {"--home=W/new --printer W/nowhere/jobs.prn",
       "merigraf: --printer W/nowhere/jobs.prn: no such folder W/nowhere\n"},
      {"--home=W/new --printer W/folder", "merigraf: --printer W/folder: a folder, not a file\n"},
      {"--home=W/new --keys W/folder", "merigraf: --keys W/folder: cannot read: Is a directory\n"},
      {"--home=W/new --keys W/nowhere.txt", "merigraf: --keys W/nowhere.txt: cannot read: No such file or directory\n"},
      {"--home=W/new --keys W/bad.txt", ""},  // the key script's own error, on one line
  };
  for (const Case& c : cases) {
    Scenario scenario;
    const std::string work = scenario.work.string() + "/";
    scenario.write("plain.txt", "not a folder");
    scenario.write("bad.txt", "{Nonsense}");
    fs::create_directories(scenario.work / "folder");
    const std::vector<fs::path> before = filesBelow(scenario.root);
    std::string arguments = c.arguments, line = c.line;
    for (std::string* text : {&arguments, &line})
      for (size_t at = text->find("W/"); at != std::string::npos; at = text->find("W/", at + work.size()))
        text->replace(at, 2, work);
    const Outcome outcome = runProgram(scenario, arguments + (arguments.find("--keys") == std::string::npos ? " --keys -" : ""));
    EXPECT_EQ(outcome.status, 2) << c.arguments;
    if (!line.empty()) {
      EXPECT_EQ(outcome.errors, line) << c.arguments;
    }
    EXPECT_EQ(lineCount(outcome.errors), 1) << c.arguments << ": " << outcome.errors;
    EXPECT_EQ(outcome.errors.find("usage"), std::string::npos) << c.arguments;
    std::vector<fs::path> after = filesBelow(scenario.root);
    std::erase_if(after, [&](const fs::path& p) { return p.filename() == "out.txt" || p.filename() == "errors.txt"; });
    EXPECT_EQ(after, before) << c.arguments << ": a refused start wrote something";
  }
}

TEST(CommandLine, OnlyAMisspeltCommandLineGetsTheUsage) {
  struct Case {
    const char* arguments;
    const char* firstLine;
  };
  const Case cases[] = {
      {"--home", "merigraf: missing value for --home"},
      {"--home= --keys -", "merigraf: missing value for --home"},
      {"--home --keys -", "merigraf: missing value for --home"},
      {"--keys", "merigraf: missing value for --keys"},
      {"--colour red", "merigraf: unknown option --colour"},
      {"drawing.pic", "merigraf: unexpected argument drawing.pic"},
      {"--fullscreen=yes", "merigraf: --fullscreen takes no value"},
      {"--scale=blurred", "merigraf: --scale takes sharp, integer or smooth, not blurred"},
      {"--window 100x100", "merigraf: --window takes WxH of at least 320x240, not 100x100"},
      {"--window 800by600", "merigraf: --window takes WxH of at least 320x240, not 800by600"},
      {"--drive 7=x", "merigraf: --drive takes L=DIR, not 7=x"},
      {"--fault b=wet --keys -", "merigraf: unknown drive fault wet"},
  };
  for (const Case& c : cases) {
    Scenario scenario;
    const Outcome outcome = runProgram(scenario, c.arguments);
    EXPECT_EQ(outcome.status, 2) << c.arguments;
    EXPECT_EQ(outcome.errors.substr(0, outcome.errors.find('\n')), c.firstLine) << c.arguments;
    EXPECT_NE(outcome.errors.find("\nusage: merigraf"), std::string::npos) << c.arguments;
  }
}

TEST(CommandLine, VersionAndHelpAnswerOnStandardOutput) {
  Scenario scenario;
  const Outcome version = runProgram(scenario, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("merigraf " MERIGRAF_VERSION " ")) << version.out;
  EXPECT_NE(version.out.find("version " + std::string(programVersion)), std::string::npos)
      << "the version the start-up screen shows: " << version.out;
  EXPECT_EQ(lineCount(version.out), 1);
  EXPECT_EQ(version.errors, "");
  const Outcome help = runProgram(scenario, "--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--home DIR", "--scale", "--fullscreen", "--window WxH", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_EQ(help.errors, "");
}

TEST(CommandLine, AValueMayFollowAnEqualsSign) {
  Scenario scenario;
  scenario.write("keys.txt", "n {state s.json}");
  const fs::path home = scenario.root / "other home";
  const Outcome outcome =
      runProgram(scenario, "'--home=" + home.string() + "' --keys=keys.txt --scale=integer --window=800x600");
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "");
  EXPECT_TRUE(fs::exists(home / "vesk.dft")) << "a new home gets the shipped files";
  EXPECT_NE(scenario.read("s.json"), "");
}

// Without a display the window is refused with the program's own line: the display libraries SDL
// tries on the way (Wayland without XDG_RUNTIME_DIR) add nothing to it.
TEST(CommandLine, AWindowWithNoDisplayIsRefusedWithOneLineOnly) {
  Scenario scenario;
  const Outcome outcome = runProgram(scenario, "--home '" + scenario.home.string() + "'",
                                     "-u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors, "merigraf: no display to open the window on (check DISPLAY or WAYLAND_DISPLAY)\n");
}

// The run ends at the snapshot with its reason; the snapshots before it are written.
TEST(CommandLine, ASnapshotThatCannotBeWrittenEndsTheRunWithOneLine) {
  const std::string kinds[] = {"shot", "dump", "text", "state"};
  for (const std::string& kind : kinds) {
    Scenario scenario;
    const RunResult result = scenario.run("n {text before.txt} {" + kind + " nowhere/x} {text after.txt}");
    EXPECT_EQ(result.status, 1) << kind;
    EXPECT_EQ(result.errors, "merigraf: cannot write " + (scenario.work / "nowhere/x").string() +
                                 ": No such file or directory\n")
        << kind;
    EXPECT_NE(scenario.read("before.txt"), "") << kind;
    EXPECT_FALSE(fs::exists(scenario.work / "after.txt")) << kind;
  }
  Scenario scenario;
  fs::create_directories(scenario.work / "shots");
  const RunResult result = scenario.run("n {shot shots}");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "merigraf: cannot write " + (scenario.work / "shots").string() + ": Is a directory\n");
}

// A home folder named on the command line is the user's: filled with the shipped files only when
// it is new or empty, never when it holds files of its own.
TEST(CommandLine, AnEmptyHomeIsFilledAndAFolderOfOtherFilesIsNot) {
  Scenario scenario;
  scenario.write("keys.txt", "n {state s.json}");
  const fs::path empty = scenario.root / "empty", other = scenario.root / "other";
  fs::create_directories(empty);
  fs::create_directories(other);
  std::ofstream(other / "notes.txt") << "mine";
  const Outcome filled = runProgram(scenario, "--home '" + empty.string() + "' --keys keys.txt");
  EXPECT_EQ(filled.status, 0) << filled.errors;
  for (const char* file : {"vesk.dft", "vesk.hlp", "mergf.dft", "prntr1.tbl", "a", "b", "printer"})
    EXPECT_TRUE(fs::exists(empty / file)) << file;
  EXPECT_NE(scenario.read("s.json"), "");

  const Outcome refused = runProgram(scenario, "--home '" + other.string() + "' --keys keys.txt");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errors, "merigraf: vesk.dft is missing from the home folder " + other.string() +
                                " (File not found)\n");
  EXPECT_FALSE(fs::exists(other / "vesk.dft"));
}

// Two texts accepted, the second not yet in the workspace, and a turn of a billion steps running:
// Ctrl-C ends the program with 130 once the accepted drawing is in the workspace files.
TEST(CommandLine, CtrlCKeepsTheDrawingAndEndsWithStatus130) {
  const std::string texts = "y 10 {Enter} m {Enter} {F6} t AB {Enter} y {F9} {Down*5} {F6} t CD {Enter} y ";
  Scenario reference;
  ASSERT_EQ(reference.run(texts + "u").status, 0);
  Scenario scenario;
  scenario.write("keys.txt", texts + "{shot accepted.png} {F1} {Alt-R} {Enter} {Right*30} {Enter} n "
                                     "1000000000 {Enter} 0.0001 {Enter}");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(scenario.work.c_str()) != 0) _exit(127);
    execl(MERIGRAF_BINARY, MERIGRAF_BINARY, "--home", scenario.home.c_str(), "--keys", "keys.txt",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // The shot is taken when the program asks for the first key of the turn.
  for (int tries = 0; tries < 600 && !fs::exists(scenario.work / "accepted.png"); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
  EXPECT_EQ(WEXITSTATUS(status), 130);
  const std::string workspace = "b/wrkspc.scn";
  std::ifstream kept(scenario.home / workspace, std::ios::binary), wanted(reference.home / workspace, std::ios::binary);
  const std::string keptBytes{std::istreambuf_iterator<char>(kept), {}};
  const std::string wantedBytes{std::istreambuf_iterator<char>(wanted), {}};
  ASSERT_EQ(keptBytes.size(), 16392u);
  EXPECT_TRUE(keptBytes == wantedBytes) << "the workspace holds the drawing as accepted";
}

}  // namespace
