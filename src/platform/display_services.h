// The emulated machine that MERIGRAF runs on: display, keyboard, disks, printer, tone, programs
// and the numeric conventions. The program's logic reaches the host only through these.
#pragma once

#include "platform/basic_numbers.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "platform/printer.h"
#include "platform/programs.h"
#include "platform/tone.h"
