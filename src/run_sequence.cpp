#include "run_sequence.h"

#include "excerpt/excerpt.h"
#include "log/visit_log.h"
#include "title.h"

Stop run_sequence(FileSystem& files, Clock& clock, ConsoleWriter& screen,
                  const BreakFlag& break_flag) {
  if (Stop stop = log_visit(files, clock)) {
    return stop;
  }
  screen.begin();
  if (Stop stop = show_title(screen)) {
    return stop;
  }
  return show_excerpt(files, clock, screen, break_flag);
}

Stop finish_run(ConsoleWriter& screen, const Stop& stop) {
  screen.finish();
  // A break still pending is taken now, "^C" and all: one pressed since the
  // last statement, and one that a file operation's check saw, which stopped
  // the run but drew nothing.
  if (screen.check_break() || stop.code == FAILURE_INTERRUPTED) {
    return Stop{FAILURE_INTERRUPTED};
  }
  return stop;
}
