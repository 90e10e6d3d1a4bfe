#include "platform/host.h"

#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_console.h"
#include "platform/posix/posix_file_system.h"

namespace {

// One of each for the process's whole life. Set up in open_host(), in the
// order the run needs: the clock's time zone is read once the terminal has
// its descriptor.
PosixConsole host_console;
PosixFileSystem host_files;
PosixClock host_clock;

}  // namespace

Host open_host() {
  host_console.open();
  PosixClock::read_time_zone();
  return Host{host_console, host_files, host_clock};
}
