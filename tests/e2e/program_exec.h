#pragma once

#include "pty_run.h"
#include "test_folder.h"

// In the child: everything between fork and exec for a run of the program
// (or of the launcher's command instead): its standard streams, its
// environment, its limits, what the launcher leaves it. Does not return.
[[noreturn]] void exec_program(const TempDir& dir, const RunOptions& options);

// In the child: a session of its own with no terminal, standard input empty,
// standard output to out (-1: discarded), then exec_program.
[[noreturn]] void exec_without_terminal(const TempDir& dir, const RunOptions& options, int out);
