// The emulated disks and the one file channel. Drives are folders of the host; a file name is a
// DOS name (an optional drive letter, a name of up to eight characters and an extension of up to
// three), matched without regard to letter case, and nothing typed can reach outside the drive
// folders. Text files, memory images, listings and deletion, with host failures mapped to the
// platform's error numbers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct Machine;

struct DriveFaults {
  bool full = false;            // writes fail with 61
  bool writeProtected = false;  // writes fail with 70
  bool notReady = false;        // reads and writes fail with 71
};

enum class ChannelKind { Closed, Input, Output, Printer };

struct Channel {
  ChannelKind kind = ChannelKind::Closed;
  std::string data;    // input: the file up to its end-of-file byte
  size_t position = 0;
  size_t itemStart = 0;       // input: where the last item read began
  std::FILE* file = nullptr;  // output: the temporary file
  std::filesystem::path temporaryPath, finalPath;
  bool failed = false;        // a write failed: the file is not put in place
  int column = 1;             // for print zones
};

struct Disk {
  std::filesystem::path home;
  std::map<char, std::filesystem::path> drives;  // upper-case letter to folder
  std::map<char, DriveFaults> faults;
  Channel channel;
};

enum class FileMode { Input, Output };

// Maps C: to the home folder and A:, B: to its subfolders a and b.
void mapStandardDrives(Disk& disk, const std::filesystem::path& home);

// The host path a DOS name stands for, for reading (an existing file, letter case ignored) or for
// writing (the existing file, or a new one with the name as typed).
std::filesystem::path resolveFileName(Machine& m, std::string_view name, bool forWriting);

// True when two DOS names name one file: the same name, letter case aside, in one drive folder
// (two letters may be mapped to it). A name that is no DOS name, or whose drive is not mapped,
// names no file that another could be.
bool namesSameFile(const Machine& m, std::string_view a, std::string_view b);

// Channel 1. "LPT1:" opens the printer.
void openFile(Machine& m, std::string_view name, FileMode mode);
void closeAll(Machine& m);
// Drops whatever is open on the channel without putting an output file in place.
void discardOpenFile(Machine& m);
bool endOfFile(Machine& m);
std::string readItem(Machine& m);
double readNumberItem(Machine& m);
std::string readLineItem(Machine& m);
// The line (counted from 1) of the input channel where the last item read began; after reading
// past the end, the line after the last, where the missing item would have stood.
int itemLine(Machine& m);

// Write form: items separated by commas, strings in double quotes, then a line end.
using FileItem = std::variant<float, std::string>;
void writeItems(Machine& m, const std::vector<FileItem>& items);
// Print form: text as given, print zones of 14 columns, and the end of a print statement.
void printToChannel(Machine& m, std::string_view text);
void printZoneToChannel(Machine& m);
void endPrintStatement(Machine& m);

// A memory image: the marker 0xFD, segment, offset and length (little-endian), then the data.
void saveImage(Machine& m, std::string_view name, std::span<const uint8_t> data,
               uint16_t segment = 0xB800, uint16_t offset = 0);
// Reads the image aside and copies its data to the start of `destination`; returns the length.
// Error 54 for a file that is no memory image or whose data do not fit.
size_t loadImage(Machine& m, std::string_view name, std::span<uint8_t> destination);

void listFiles(Machine& m, std::string_view pattern);
void deleteFile(Machine& m, std::string_view name);
