// What every fuzz target shares: a home folder of its own holding the shipped files, made fresh
// for every input, and the whole program run on it in this process from a key script, under the
// program's own error handling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The home of this process, under /dev/shm where there is one; the next target removes it.
const std::filesystem::path& fuzzHome();

// Puts the shipped files back, as a fresh home holds them, then writes `bytes` to the file `name`
// of the home (a path below it, such as "b/fuzz.fig").
void resetHome();
void writeHomeFile(const std::filesystem::path& name, std::string_view bytes);

// Starts the program on the home and plays `keys`. The program ending, when the keys are used up
// or on an error it reports, is the normal outcome; anything else escapes to the fuzzer.
void playProgram(std::string_view keys);

inline std::string_view bytesOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A screen file as the program stores it: the whole screen memory, here blank but for a line of
// bytes, and the settings file of a stored scale of 32 "m" with a grid step of 1.
std::string screenImage();
inline constexpr std::string_view settingsText = "32,\"m\",1\r\n\x1a";
