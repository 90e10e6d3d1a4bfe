#pragma once

#include <optional>
#include <string>
#include <vector>

#include "test_folder.h"

// How a program under test is started: what the child does between fork and
// exec, for jokes and jokes-collect alike.
struct ChildSetup {
  bool unprivileged = false;  // run as nobody, so file modes count
  bool core_files = false;    // leave the core limit as it is; otherwise 0
  std::optional<long> open_file_limit;
  std::optional<long> file_size_limit;      // bytes
  std::optional<long> address_space_limit;  // bytes
  std::vector<int> closed_descriptors;      // closed just before the exec
  std::vector<int> ignored_signals;         // ignored; every other signal as by default
  std::vector<int> blocked_signals;         // blocked, each already sent: pending at the start
};

// In the child: enters the test's folder, keeps only the standard streams
// open, sets the limits (no core files unless asked), sets every signal's
// disposition to its default (whatever the test runner was started with)
// except those to ignore, blocks none but those asked (each then sent once,
// so that it is pending), drops privileges if asked, and
// runs the command with the given environment (empty: the test's own).
// Does not return; a set-up that fails ends the child with 127.
[[noreturn]] void exec_in_folder(const TempDir& dir, const ChildSetup& setup,
                                 std::vector<std::string> command,
                                 std::vector<std::string> environment = {});

// LD_PRELOAD for the libraries (a list joined by ':'), with what a
// sanitizer build needs beside it; nothing for none.
std::vector<std::string> preload_variables(const std::string& libraries);

// In the parent: what the child wrote to fd, read until every writer has
// closed it.
std::string read_to_end(int fd);

// In the child: reports what failed, with errno, and ends it with 127.
[[noreturn]] void child_fails(const char* what);
