// Runs the whole program from a key script on a temporary home folder, and reads back what the
// script's snapshots and the program's files hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct RunResult {
  int status = -1;  // 124 when the run took longer than its time limit
  std::string errors;  // what the program wrote on standard error
};

struct Scenario {
  std::filesystem::path root, home, work;

  Scenario();  // a home filled with the shipped files and the folders a and b
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  RunResult run(const std::string& keys, const std::string& options = "") const;
  int timeLimitSeconds = 60;

  std::string read(const std::filesystem::path& file) const;  // relative to work
  void write(const std::filesystem::path& file, const std::string& bytes) const;
  std::vector<std::string> textRows(const std::string& file) const;  // 25 rows of a {text}
  std::string state(const std::string& file) const;

  // The shipped vesk.dft with one of its first eleven lines replaced.
  void setDefault(int line, const std::string& text) const;
};

// Row 25 of a {text}.
std::string bottomRow(const Scenario& scenario, const std::string& file);
// A whole-number member of a {state}.
int stateInteger(const Scenario& scenario, const std::string& file, const std::string& name);

// A member of a flat JSON object: its number, or its string without the quotes.
double stateNumber(const std::string& json, const std::string& name);
std::string stateText(const std::string& json, const std::string& name);
std::string machineTraps(const std::string& json);

// A pixel of a 16 384-byte screen dump in the given mode.
int dumpPixel(const std::string& dump, int mode, int x, int y);
// The pixels of a rectangle of a screen dump, row by row.
std::vector<int> dumpArea(const std::string& dump, int mode, int x, int y, int width, int height);

// The bytes of a file in tests/fixtures.
std::string fixture(const std::string& name);
