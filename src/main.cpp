#include "platform/console_writer.h"
#include "platform/host.h"
#include "platform/process_lifetime.h"
#include "run_end.h"
#include "run_sequence.h"

// The command line is ignored: a run always does the same thing.
int main() {
  start_process();
  const Host host = open_host();
  ConsoleWriter writer(host.console, break_flag());
  const Stop stop = run_sequence(host.files, host.clock, writer, break_flag());
  end_run(finish_run(writer, stop));
}
