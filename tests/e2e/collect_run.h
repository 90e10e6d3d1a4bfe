#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

#include "test_folder.h"

// Runs of jokes-collect (JOKES_COLLECT_PROGRAM of the test program) without
// a terminal, standard output and error caught. (On a terminal, the harness
// runs it as any program: RunOptions::launcher.command.)

// How the tool ended and what it wrote.
struct CollectResult {
  int status = -1;  // exit status, -1 if ended by a signal
  int signal = 0;
  std::string out;
  std::string err;
};

// How the tool is started.
struct CollectOptions {
  std::vector<std::string> arguments;
  int input = -1;  // becomes standard input; -1: /dev/null
  bool unprivileged = false;
  rlim_t address_space = RLIM_INFINITY;
  rlim_t file_size = RLIM_INFINITY;
  std::vector<std::string> wrapper;      // run the tool under this command (wine64, say)
  std::vector<std::string> preload;      // libraries preloaded into the tool
  std::vector<std::string> environment;  // added to the test's own
};

// A run of the tool that has started: the process and the pipes of its
// standard output and error.
struct CollectRun {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};

// Starts the tool in dir, for a test that acts while it runs;
// wait_for_collect then waits for it and reads what it wrote.
CollectRun start_collect(const TempDir& dir, const CollectOptions& options);
CollectResult wait_for_collect(const CollectRun& run);
// The two at once.
CollectResult run_collect(const TempDir& dir, const CollectOptions& options);

// The names in dir.
std::set<std::string> names_in(const TempDir& dir);
