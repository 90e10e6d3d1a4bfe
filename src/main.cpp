#include "platform/console_writer.h"
#include "platform/posix/posix_clock.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/posix_terminal.h"
#include "platform/posix/process_lifetime.h"
#include "run_sequence.h"

// The command line is ignored: a run always does the same thing.
int main() {
  guard_standard_descriptors();
  install_signal_handlers();
  PosixTerminal terminal;
  terminal.open();
  ConsoleWriter screen(terminal, break_flag());
  PosixFileSystem files;
  PosixClock clock;
  const Stop end = finish_run(screen, run_sequence(files, clock, screen, break_flag()));
  end_run(end.code, end.location);
}
