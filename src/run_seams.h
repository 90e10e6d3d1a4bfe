#pragma once

#include "platform/clock.h"
#include "platform/console_writer.h"
#include "platform/file_system.h"

// What a run works with. main() builds the real ones; tests build doubles.
struct RunSeams {
  FileSystem& files;
  Clock& clock;
  ConsoleWriter& screen;
};
