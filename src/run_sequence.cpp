#include "run_sequence.h"

#include "excerpt/excerpt.h"
#include "failure_report.h"
#include "log/visit_log.h"
#include "platform/process_exit.h"
#include "title.h"

Stop run_sequence(RunSeams& seams) {
  if (Stop stop = log_visit(seams.files, seams.clock)) {
    return stop;
  }
  if (Stop stop = show_title(seams.screen)) {
    return stop;
  }
  return show_excerpt(seams);
}

void finish_run(ConsoleWriter& screen, const Stop& stop) {
  screen.sync();
  if (stop.interrupted || screen.end_statement()) {
    end_process(FAILURE_INTERRUPTED);
  }
  if (stop.code != FAILURE_NONE) {
    stop_with_failure(stop.code, stop.location);
  }
  end_process(0);
}
