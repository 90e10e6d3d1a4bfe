#include "platform/console_writer.h"
#include "platform/windows/process_lifetime.h"
#include "platform/windows/windows_clock.h"
#include "platform/windows/windows_console.h"
#include "platform/windows/windows_file_system.h"
#include "run_sequence.h"

// The command line is ignored: a run always does the same thing.
int main() {
  install_break_handler();
  WindowsConsole console;
  console.open();
  ConsoleWriter screen(console, break_flag());
  WindowsFileSystem files;
  WindowsClock clock;
  const Stop end = finish_run(screen, run_sequence(files, clock, screen, break_flag()));
  end_run(end.code, end.location);
}
