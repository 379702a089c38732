// The first start: ./run.sh installs only the packages of the run list of scripts/setup-machine.sh,
// builds only the program, says what it does a line a step (the build a line a file) and starts
// the program with the arguments given; the test list adds what the tests need; and the build of
// the program alone needs none of the test packages. The machine's own tools are stood in for by
// small scripts that write down how they were called.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "scenario.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void writeTool(const fs::path& file, const std::string& body) {
  std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
}

// The words of `NAME="..."` in the set-up script, with "$NAME" inside it spelled out.
std::set<std::string> packageList(const std::string& script, const std::string& name) {
  std::set<std::string> packages;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(name + "=\"")) continue;
    std::istringstream words(line.substr(name.size() + 2, line.rfind('"') - name.size() - 2));
    for (std::string word; words >> word;)
      if (word != "$" + name) packages.insert(word);
  }
  return packages;
}

// The packages of the "apt-get install" line of the tools' log.
std::set<std::string> installed(const std::string& log) {
  std::set<std::string> packages;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("apt-get install")) continue;
    std::istringstream words(line.substr(15));
    for (std::string word; words >> word;)
      if (!word.starts_with("-")) packages.insert(word);
  }
  return packages;
}

// A copy of the scripts beside tools that have nothing installed, a cmake that makes a program
// which writes down its arguments, and an apt-get that installs nothing.
struct FreshMachine {
  Scenario scenario;
  fs::path source = scenario.root / "source", tools = scenario.root / "tools", log = scenario.root / "log.txt";

  FreshMachine() {
    fs::create_directories(source / "scripts");
    fs::create_directories(tools);
    fs::copy_file(MERIGRAF_SOURCE "/run.sh", source / "run.sh");
    fs::copy_file(MERIGRAF_SOURCE "/scripts/setup-machine.sh", source / "scripts" / "setup-machine.sh");
    const std::string logged = "echo \"$(basename \"$0\") $*\" >>'" + log.string() + "'";
    writeTool(tools / "dpkg-query", "exit 1");
    writeTool(tools / "apt-get", logged);
    writeTool(tools / "sudo", "exec \"$@\"");
    writeTool(tools / "cmake", logged + "\n"
              "[ \"$1\" = --build ] || exit 0\n"
              "mkdir -p \"$2\"\n"
              "printf '#!/bin/sh\\necho \"merigraf $*\" >>\"%s\"\\n' '" + log.string() + "' >\"$2/merigraf\"\n"
              "chmod +x \"$2/merigraf\"\n"
              "echo '[ 50%] Building CXX object CMakeFiles/merigraf.dir/src/main.cpp.o'\n"
              "echo '[100%] Linking CXX executable merigraf'");
  }

  int run(const std::string& command) const {
    const std::string line = "cd '" + scenario.work.string() + "' && PATH='" + tools.string() + ":/usr/bin:/bin' " +
                             command + " >out.txt 2>said.txt";
    const int raw = std::system(line.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
};

const std::set<std::string> testOnly{"libgtest-dev", "libbenchmark-dev", "xvfb", "xdotool", "openbox", "clang"};

TEST(FirstStart, RunShInstallsTheRunListBuildsTheProgramAloneAndSaysEachStep) {
  FreshMachine machine;
  ASSERT_EQ(machine.run("sh '" + (machine.source / "run.sh").string() + "' --version one"), 0)
      << machine.scenario.read("said.txt");
  const std::string script = readFile(machine.source / "scripts" / "setup-machine.sh");
  const std::set<std::string> runList = packageList(script, "RUN_PACKAGES");
  for (const char* package : {"g++", "cmake", "libsdl2-dev", "libpng-dev"})
    EXPECT_TRUE(runList.contains(package)) << package;
  for (const std::string& package : testOnly) EXPECT_FALSE(runList.contains(package)) << package;
  const std::string log = readFile(machine.log);
  EXPECT_EQ(installed(log), runList) << log;
  EXPECT_NE(log.find("-DMERIGRAF_TESTS=OFF"), std::string::npos) << "a new build leaves the tests out: " << log;
  EXPECT_NE(log.find("--build " + (machine.source / "build").string() + " --target merigraf "), std::string::npos) << log;
  EXPECT_NE(log.find("merigraf --version one\n"), std::string::npos) << "the program is started: " << log;

  const std::string said = machine.scenario.read("said.txt");
  for (const char* line : {"run.sh: checking the packages", "\nInstalling: g++", "\nrun.sh: configuring the build",
                           "\nrun.sh: building", "\n  50%  main.cpp\n", "\n  100%  linking merigraf\n",
                           "\nrun.sh: starting merigraf --version one\n"})
    EXPECT_NE(said.find(line), std::string::npos) << line << " in:\n" << said;
  EXPECT_EQ(machine.scenario.read("out.txt"), "") << "the steps are told on standard error";
}

TEST(FirstStart, TheTestListAddsWhatTheTestsNeed) {
  FreshMachine machine;
  ASSERT_EQ(machine.run("sh '" + (machine.source / "scripts" / "setup-machine.sh").string() + "' test"), 0);
  const std::string script = readFile(machine.source / "scripts" / "setup-machine.sh");
  std::set<std::string> both = packageList(script, "RUN_PACKAGES");
  both.merge(packageList(script, "TEST_PACKAGES"));
  for (const std::string& package : testOnly) EXPECT_TRUE(both.contains(package)) << package;
  EXPECT_EQ(installed(readFile(machine.log)), both);
}

// The program's build, configured as ./run.sh configures it, with GoogleTest and Benchmark out of
// CMake's reach: it must not look for them, and must have no test to build.
TEST(FirstStart, TheProgramsBuildNeedsNoTestPackage) {
  Scenario scenario;
  const fs::path build = scenario.root / "build";
  const std::string configure = "cmake -S '" MERIGRAF_SOURCE "' -B '" + build.string() +
                                "' -DMERIGRAF_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON "
                                "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >'" + (scenario.root / "configure.txt").string() +
                                "' 2>&1";
  ASSERT_EQ(std::system(configure.c_str()), 0) << readFile(scenario.root / "configure.txt");
  const std::string help = "cmake --build '" + build.string() + "' --target help >'" + (scenario.root / "targets.txt").string() + "'";
  ASSERT_EQ(std::system(help.c_str()), 0);
  const std::string targets = readFile(scenario.root / "targets.txt");
  EXPECT_NE(targets.find("... merigraf\n"), std::string::npos) << targets;
  EXPECT_EQ(targets.find("unit_tests"), std::string::npos) << targets;
}

}  // namespace
