// What the tests share: the error number an action raises, files written and read whole, a
// temporary folder, keys fed from a key script, a text row read back from the screen, and whether
// the program polls for a command.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "frontend/key_script.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform_error.h"

constexpr int16_t noError = 0;

inline int16_t errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const PlatformError& error) {
    return static_cast<int16_t>(error.number);
  }
  return noError;
}

inline void putFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline bool pollingForCommand(const Machine& m) { return allTrapsOn(m); }

inline void feed(Machine& m, std::string_view keys) {
  auto script = std::make_shared<KeyScript>();
  script->items = parseKeyScript(keys);
  attachKeyScript(m, script);
}

// One text row as screenText reads it, trailing blanks dropped.
inline std::string rowText(const Machine& m, int row) {
  std::istringstream lines(screenText(m));
  std::string line;
  for (int i = 0; i < row; ++i) std::getline(lines, line);
  return line;
}

// A folder of its own under the system's temporary folder, removed with all it holds.
struct TemporaryFolder {
  std::filesystem::path path;
  explicit TemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
};
