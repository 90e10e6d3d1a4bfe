#include "run_sequence.h"

#include "excerpt/excerpt.h"
#include "log/visit_log.h"
#include "title.h"

Stop run_sequence(FileSystem& files, Clock& clock, ConsoleWriter& writer,
                  const BreakFlag& break_flag) {
  if (Stop stop = log_visit(files, clock)) {
    return stop;
  }
  writer.begin();
  if (Stop stop = show_title(writer)) {
    return stop;
  }
  return show_excerpt(files, clock, writer, break_flag);
}

Stop finish_run(ConsoleWriter& writer, const Stop& stop) {
  writer.finish();
  // A break still pending is taken now, "^C" and all: one pressed since the
  // last statement, and one that a file operation's check saw, which stopped
  // the run but drew nothing.
  if (writer.draw_break_if_pressed() || stop.code == FAILURE_BREAK) {
    return Stop{FAILURE_BREAK};
  }
  return stop;
}
