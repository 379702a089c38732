// The end of a machine: what the program left open is put away safely.
#include "platform/machine.h"

#include <cstdio>

Machine::~Machine() {
  Channel& channel = disk.channel;
  if (channel.file) {
    std::fclose(channel.file);
    std::error_code error;
    std::filesystem::remove(channel.temporaryPath, error);
  }
  if (printer.job) std::fclose(printer.job);
}
