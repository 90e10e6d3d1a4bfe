#pragma once

#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/file_system.h"

// What every host gives a run: its terminal, its files and its clock. Each
// host's folder defines open_host() over its own kinds of them
// (platform/posix/posix_host.cpp, platform/windows/windows_host.cpp), and
// its process's lifetime in platform/process_lifetime.h.
struct Host {
  ConsoleDevice& console;
  FileSystem& files;
  Clock& clock;
};

// Opens the terminal for the run (changing its settings through
// set_up_terminal()) and readies the files and the clock. Call once, after
// start_process().
Host open_host();
