#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

#include "test_folder.h"

// Runs of jokes-collect (JOKES_COLLECT_PROGRAM of the test program),
// standard output and error caught.

struct Outcome {
  int status = -1;  // exit status, -1 if ended by a signal
  int signal = 0;
  std::string out;
  std::string err;
};

// How the tool is started.
struct Start {
  std::vector<std::string> arguments;
  int input = -1;  // becomes standard input; -1: /dev/null
  bool unprivileged = false;
  rlim_t address_space = RLIM_INFINITY;
  rlim_t file_size = RLIM_INFINITY;
  std::vector<std::string> wrapper;      // run the tool under this command (wine64, say)
  std::vector<std::string> preload;      // libraries preloaded into the tool
  std::vector<std::string> environment;  // added to the test's own
};

struct Child {
  pid_t pid = -1;
  int out = -1;
  int err = -1;
};

// Starts the tool in dir; finish waits for it and reads what it wrote.
Child start_collect(const TempDir& dir, const Start& start);
Outcome finish(const Child& child);
Outcome collect(const TempDir& dir, const Start& start);

// The names in dir.
std::set<std::string> entries(const TempDir& dir);
