#include "platform/host.h"

#include "platform/windows/windows_clock.h"
#include "platform/windows/windows_console.h"
#include "platform/windows/windows_file_system.h"

namespace {

// One of each for the process's whole life.
WindowsConsole host_console;
WindowsFileSystem host_files;
WindowsClock host_clock;

}  // namespace

Host open_host() {
  host_console.open();
  return Host{host_console, host_files, host_clock};
}
