// The end of a machine: what the program left open is put away safely.
#include "platform/machine.h"

#include "platform/disk.h"
#include "platform/printer.h"

// A job cut off by the end of the machine was never finished: nobody is told of it.
Machine::~Machine() {
  frontEnd.printerJobClosed = nullptr;
  discardOpenFile(*this);
  closePrinterJob(*this);
}
