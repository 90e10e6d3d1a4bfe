/*
 * Exits silently on success or break, otherwise writes a failure report first.
 */
#include "run_end.h"

#include "failure_report.h"
#include "platform/process_lifetime.h"

void end_run(const Stop& stop) {
  if (stop.code == FAILURE_NONE || stop.code == FAILURE_BREAK) {
    // Never returns, so no report follows.
    end_process(stop.code);
  }
  char report[FAILURE_REPORT_SIZE];
  format_failure_report(stop.code, stop.location, report);
  end_process_with_output(stop.code, report, sizeof report);
}
