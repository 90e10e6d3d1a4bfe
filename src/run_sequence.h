#pragma once

#include "platform/break_flag.h"
#include "platform/clock.h"
#include "platform/console_writer.h"
#include "platform/file_system.h"
#include "stop.h"

// One run: log the visit, show the title, show the excerpt. Returns at the
// first stop, or an empty Stop after the last step.
Stop run_sequence(FileSystem& files, Clock& clock, ConsoleWriter& writer,
                  const BreakFlag& break_flag);

// The run's last output: the last flush, where a pending break still wins.
// Returns what the run ends with, for end_run() (run_end.h).
Stop finish_run(ConsoleWriter& writer, const Stop& stop);
