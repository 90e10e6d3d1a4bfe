#pragma once

#include "run_seams.h"
#include "stop.h"

// One run: log the visit, show the title, show the excerpt. Returns at the
// first stop, or an empty Stop after the last step.
Stop run_sequence(RunSeams& seams);

// The end of every run: the last flush (where a pending break still wins),
// then the failure report or the plain exit.
[[noreturn]] void finish_run(ConsoleWriter& screen, const Stop& stop);
