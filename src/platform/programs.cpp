// Starting a sibling program in place of this one, and returning to the operating system.
#include "platform/programs.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/disk.h"
#include "platform/machine.h"
#include "platform/platform_error.h"

namespace {

// Control leaves the program here in one of two ways: the process image is replaced by a sibling
// program found in the home folder regardless of letter case, or a ProgramEnd is thrown to unwind
// the run. Both close the open files first.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

// An unreadable folder gives an empty path, as does a name without a match.
std::filesystem::path findProgramFile(const std::filesystem::path& home, std::string_view name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(home, error))
    if (entry.is_regular_file() && sameNameIgnoringCase(entry.path().filename().string(), name))
      return entry.path();
  return {};
}

}  // namespace

[[noreturn]] void runProgram(Machine& m, std::string_view name) {
  const std::filesystem::path program = findProgramFile(m.disk.home, name);
  if (program.empty() || access(program.c_str(), X_OK) != 0) raiseError(ErrorNumber::fileNotFound);
  // A missing program has already raised its error, with files still open.
  closeAll(m);
  // A successful execl discards unwritten stdio buffers and runs no destructors.
  std::fflush(nullptr);
  if (chdir(m.disk.home.c_str()) != 0) raiseError(ErrorNumber::diskNotReady);
  const std::string path = program.string();
  execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
  // Reached only when execl fails.
  raiseError(ErrorNumber::deviceIoError);
}

void quitProgram(Machine& m) {
  closeAll(m);
  throw ProgramEnd{0, ""};
}
