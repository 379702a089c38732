// Reading merigraf.ini: blanks around names and values do not count, and a value may hold any
// character, its own "=" signs included.
#include "frontend/home_settings.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

namespace {

// Ties a name in the file to the member it fills. Through the pointer to member, takeLine stores a
// value without a branch for each setting.
struct Setting {
  std::string_view name;
  std::optional<std::string> HomeSettings::*field;
};

constexpr std::array settings{Setting{"print-command", &HomeSettings::printCommand}};

std::string trimmed(std::string_view text) {
  // "\r" counts as a blank, so lines ending in CR LF read the same. "  a b " has its first
  // character at 2 and its last at 4, giving the 3 characters "a b".
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

[[noreturn]] void badLine(const std::filesystem::path& file, int number, const std::string& problem) {
  throw HomeSettingsError(file.string() + ", line " + std::to_string(number) + ": " + problem);
}

void takeLine(HomeSettings& read, const std::filesystem::path& file, int number, const std::string& line) {
  const std::string text = trimmed(line);
  // A "#" or ";" further along a line belongs to the value.
  if (text.empty() || text[0] == '#' || text[0] == ';') return;
  // The first "=" divides the line: "print-command = lp -o a=b" gives the value "lp -o a=b".
  const size_t equals = text.find('=');
  if (equals == std::string::npos) badLine(file, number, "not NAME = VALUE");
  const std::string name = trimmed(std::string_view(text).substr(0, equals));
  for (const Setting& setting : settings)
    if (setting.name == name) {
      // A repeated name overwrites the earlier value, and an empty value is stored as an empty
      // string, not as an absent setting.
      read.*setting.field = trimmed(std::string_view(text).substr(equals + 1));
      return;
    }
  badLine(file, number, "no setting is called \"" + name + "\" (there is print-command)");
}

}  // namespace

HomeSettings readHomeSettings(const std::filesystem::path& home) {
  const std::filesystem::path file = home / "merigraf.ini";
  HomeSettings read;
  std::error_code missing;
  // With the error code given, exists does not throw; a failed check counts as no file.
  if (!std::filesystem::exists(file, missing)) return read;
  std::ifstream in(file);
  if (!in) throw HomeSettingsError(file.string() + ": cannot read: " + std::strerror(errno));
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) takeLine(read, file, number, line);
  return read;
}
