// merigraf.ini, the settings a user keeps in the home folder for the machine the program runs
// on rather than for the drawing: lines of NAME = VALUE, with # or ; starting a comment line.
// Read once at the start; the command line wins over it.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

struct HomeSettings {
  std::optional<std::string> printCommand;  // print-command: what each job's PDF is handed to
};

// A line that is no setting, or names one there is not, raises HomeSettingsError naming the file
// and the line. A home without the file has no settings.
struct HomeSettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
HomeSettings readHomeSettings(const std::filesystem::path& home);
