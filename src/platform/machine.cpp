// The end of a machine: what the program left open is put away safely.
#include "platform/machine.h"

#include "platform/disk.h"
#include "platform/printer.h"


Machine::~Machine() {
  discardOpenFile(*this);
  closePrinterJob(*this);
}
