#include "run_sequence.h"

#include "excerpt/excerpt.h"
#include "log/visit_log.h"
#include "title.h"

Stop run_sequence(FileSystem& files, Clock& clock, ConsoleWriter& screen,
                  const BreakFlag& break_key) {
  if (Stop stop = log_visit(files, clock)) {
    return stop;
  }
  screen.begin();
  if (Stop stop = show_title(screen)) {
    return stop;
  }
  return show_excerpt(files, clock, screen, break_key);
}

Stop finish_run(ConsoleWriter& screen, const Stop& stop) {
  screen.finish();
  // A break seen in a file operation ends the run as it stands; one pressed
  // since the last statement is taken now, "^C" and all.
  if (stop.code == FAILURE_INTERRUPTED || screen.take_pending_break()) {
    return Stop{FAILURE_INTERRUPTED};
  }
  return stop;
}
