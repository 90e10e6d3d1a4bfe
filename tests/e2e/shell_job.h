#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>

#include "test_folder.h"

// The shell that starts the program as a job, in a process group of its own
// in the terminal's foreground, and what it does; what it sees goes into a
// ShellSaw.
enum class Shell : std::uint8_t {
  NONE,  // no shell: the program leads the terminal's session itself
  // When the program stops, takes the terminal back, then continues the
  // program in the foreground.
  CONTINUES_IN_FOREGROUND,
  // When the program stops, continues it in the background, and once it
  // waits again, brings it to the foreground.
  CONTINUES_IN_BACKGROUND_FIRST,
  // While the program waits for the log, takes the terminal back and sets
  // it as a line editor does, as a shell does when the program's own parent
  // is killed.
  TAKES_TERMINAL_BACK,
  // When the program stops, continues it in the foreground, and once it
  // waits again, stops it once more (a second Ctrl-Z) and continues it.
  STOPS_IT_TWICE,
  // When the program stops, continues it in the background, and once it
  // waits again, gives it the terminal without continuing it again, as a
  // shell's fg does for a running job; once the program waits in a read
  // (of a collection that never comes), notes its echo and ends it by
  // SIGTERM.
  GIVES_IT_THE_TERMINAL_WITHOUT_CONTINUING,
  // Starts the program in the background, keeping the terminal; a stop of
  // the program is noted and ends it.
  RUNS_IT_IN_BACKGROUND,
};

// What the shell saw of the program, as its part went.
struct ShellSaw {
  // For each stop in the foreground, in turn: whether the terminal's
  // settings were then those of before the run.
  std::vector<bool> settings_as_before_at_each_stop;
  // Continued in the background first: whether echo was off again once the
  // program was back in the foreground.
  std::optional<bool> echo_off_back_in_the_foreground;
  bool took_the_terminal_back = false;
  // Once it had: whether the program left the shell's settings alone.
  std::optional<bool> shell_settings_left_alone;
  bool stopped_in_the_background = false;

  bool operator==(const ShellSaw&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShellSaw& saw);

// In the child, on the terminal, as an interactive shell runs a command:
// runs exec_program in a process group of its own and plays its part.
// Does not return.
[[noreturn]] void run_as_job(const TempDir& dir, Shell shell,
                             const std::function<void()>& exec_program);

// For the harness: whether the shell has seen what it waits for (a stop, the
// terminal taken back), and, after the run, all it saw.
bool shell_has_reported(const TempDir& dir);
ShellSaw shell_saw(const TempDir& dir);
// Whether the program held a file lock while it was stopped.
bool stopped_holding_a_lock(const TempDir& dir);
