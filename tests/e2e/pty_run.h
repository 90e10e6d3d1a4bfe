#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell_job.h"
#include "test_folder.h"

class VtermScreen;

// The terminal the program meets, and where its standard streams go.
struct TerminalSetup {
  int rows = 25;
  int columns = 80;
  bool utf8 = true;          // false: an 8-bit terminal, bytes 0x80 to 0x9F act as controls
  bool present = true;       // false: a new session without one, standard output a pipe
  std::string prompt;        // drawn on the screen before the run, as a shell prompt is
  std::string stdout_file;   // redirect standard output here (a path)
  bool stdin_pipe = false;   // standard input a pipe, as in a pipeline
  bool stdout_pipe = false;  // standard output a pipe, as in a pipeline
  bool echoctl = true;       // false: stty -echoctl, typed control keys echo as they are
  bool noflsh = false;       // stty noflsh: the terminal's signal keys keep the typed keys
  // Nothing is read from the terminal until the user has acted, as from a
  // frozen window: a long output fills it, and the program's write waits.
  bool reader_stalls = false;
};

// The program's environment variables, the libraries preloaded into it.
struct Environment {
  std::string fake_time;  // local time, "2026-12-18 12:34:56.78"; empty for the real clock
  std::string time_zone = "UTC";
  std::string term = "xterm";                  // TERM; empty: not set
  std::string terminfo;                        // TERMINFO, where descriptions made by the test lie
  std::string locale;                          // LC_ALL; empty: not set
  std::string lang;                            // LANG; empty: not set
  std::string locale_path;                     // LOCPATH, where a locale made by the test lies
  std::string preload;                         // a library to preload into the program
  std::vector<std::string> preload_variables;  // NAME=value, read by the preloaded library
};

// What the system allows the process.
struct Limits {
  std::optional<long> open_files;
  std::optional<long> file_size;  // bytes
  bool core_files = false;        // a core limit that allows them
  bool unprivileged = false;      // run as nobody, so file modes count
  bool read_only_folder = false;  // the folder bound read-only in a mount namespace of its own
};

// What whoever starts the program leaves it, and how it is started.
struct Launcher {
  std::vector<int> closed_descriptors;  // closed when the program starts
  std::vector<int> ignored_signals;     // ignored when the program starts, as nohup does
  std::vector<int> blocked_signals;     // blocked when the program starts, each already sent
  std::vector<std::string> wrapper;     // run the program under this command (valgrind, say)
  std::vector<std::string> command;     // run this instead of the program (jokes-collect, say)
};

// What the user does while the program runs: resizes the terminal, types
// keys, sends a signal, in that order, once the screen shows when_shown or
// once the program waits in the system call when_blocked_in. A moment with
// nothing to do still counts: there the terminal's settings are compared and
// the log is let go. Asked for nothing at all, the user has acted already.
struct UserActs {
  std::string typed_before;   // keys typed before the program started
  int resize_to_columns = 0;  // 0: the terminal keeps its width
  // Sent before the keys, one at a time, each once the program waits in
  // when_blocked_in again, so that no two merge into one. (A write that has
  // sent part of its bytes returns at a signal; the one repeated after it
  // waits with none sent.)
  std::vector<int> signals_first;
  std::string keys;
  int signal = 0;
  std::string when_shown;
  std::optional<long> when_blocked_in;
};

// What the others around the run do.
struct Choreography {
  Shell shell = Shell::NONE;  // a shell with job control starts the program
  // Another run holds the log's lock from before the start until what the
  // user did has reached the program (a signal key typed last has arrived;
  // with a shell: the shell has seen what it waits for).
  bool log_held = false;
};

struct RunOptions {
  TerminalSetup terminal;
  Environment environment;
  Limits limits;
  Launcher launcher;
  UserActs user;
  Choreography choreography;
};

// The status of a run whose set-up the machine refused (no mount namespace).
inline constexpr int SETUP_REFUSED = 126;

struct RunResult {
  int status = -1;                // exit status, or -1 when ended by a signal
  int signal = 0;                 // the signal that ended it
  std::vector<std::string> rows;  // each with "|" after the last column
  std::vector<std::string> grid;  // rows, the cursor's cell as CURSOR_MARK
  int cursor_row = 0;
  int cursor_column = 0;
  int bells = 0;
  std::string output;             // every byte that reached the terminal
  std::string stdout_text;        // without a terminal: what reached standard output
  bool settings_restored = true;  // the terminal's settings after the run equal those before
  bool settings_changed_when_acted = false;     // they differed from those before as the user acted
  std::string left_for_the_shell;               // input still waiting on the terminal after the run
  ShellSaw shell_saw;                           // what a shell with job control saw
  bool stopped_holding_a_lock = false;          // the program held a file lock while stopped
  std::shared_ptr<const VtermScreen> emulator;  // the terminal as the run left it

  // One row's text, without the trailing blanks.
  std::string row_text(std::size_t row) const;
};

// Runs the built program in dir on a pseudo-terminal of the given size, drawn
// by the terminal oracle, which also answers any question the program asks
// of it (so that an answer would be left for the shell).
RunResult run_jokes(const TempDir& dir, const RunOptions& options);

// Starts a run without a terminal, standard output discarded; the caller
// waits for the returned process.
pid_t start_without_terminal(const TempDir& dir, const RunOptions& options);
