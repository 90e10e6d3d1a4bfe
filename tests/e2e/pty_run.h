#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "test_folder.h"

class VtermScreen;

// The shell that starts the program as a job, in a process group of its own
// in the terminal's foreground; what it sees goes into RunResult::shell_saw.
enum class Shell : std::uint8_t {
  none,  // no shell: the program leads the terminal's session itself
  // When the program stops, takes the terminal back, then continues the
  // program in the foreground.
  continues_in_foreground,
  // When the program stops, continues it in the background, and once it
  // waits again, brings it to the foreground.
  continues_in_background_first,
  // While the program waits for the log, takes the terminal back and sets
  // it as a line editor does, as a shell does when the program's own parent
  // is killed.
  takes_terminal_back,
  // When the program stops, continues it in the foreground, and once it
  // waits again, stops it once more (a second Ctrl-Z) and continues it.
  stops_it_twice,
  // When the program stops, continues it in the background, and once it
  // waits again, gives it the terminal without continuing it again, as a
  // shell's fg does for a running job; once the program waits in a read
  // (of a collection that never comes), notes its echo and ends it by
  // SIGTERM.
  gives_it_the_terminal_without_continuing,
  // Starts the program in the background, keeping the terminal; a stop of
  // the program is noted and ends it.
  runs_it_in_background,
};

struct RunOptions {
  int rows = 25;
  int columns = 80;
  std::string fake_time;  // local time, "2026-12-18 12:34:56.78"; empty for the real clock
  std::string time_zone = "UTC";
  std::string term = "xterm";        // TERM; empty: not set
  std::string terminfo;              // TERMINFO, where descriptions made by the test lie
  std::string locale;                // LC_ALL; empty: not set
  std::string lang;                  // LANG; empty: not set
  std::string locale_path;           // LOCPATH, where a locale made by the test lies
  bool utf8_terminal = true;         // false: an 8-bit terminal, bytes 0x80 to 0x9F act as controls
  std::string prompt;                // drawn on the screen before the run, as a shell prompt is
  std::string typed_before;          // keys the user typed before the program started
  bool controlling_terminal = true;  // false: a new session without one, stdout a pipe
  std::string stdout_file;           // redirect standard output here (a path)
  bool stdin_pipe = false;           // standard input a pipe, as in a pipeline
  bool stdout_pipe = false;          // standard output a pipe, as in a pipeline
  std::vector<int> closed_descriptors;  // closed when the program starts
  std::vector<int> ignored_signals;     // ignored when the program starts, as nohup does
  std::vector<int> blocked_signals;     // blocked when the program starts, each already sent
  bool core_files = false;              // a core limit that allows them
  bool unprivileged = false;            // run as nobody, so file modes count
  bool read_only_folder = false;     // the folder bound read-only in a mount namespace of its own
  std::vector<std::string> wrapper;  // run the program under this command (valgrind, say)
  std::vector<std::string> command;  // run this instead of the program (jokes-collect, say)
  std::string preload;               // a library to preload into the program
  std::vector<std::string> preload_environment;  // NAME=value, read by the preloaded library
  std::optional<long> open_file_limit;
  std::optional<long> file_size_limit;  // bytes
  // Another process holds the log's lock from before the start until the
  // user has acted (with job control: until the program has stopped).
  bool hold_log_lock = false;
  // Whether a shell with job control starts the program, and what it does.
  Shell shell = Shell::none;
  // What the user does while the program runs: resizes the terminal, types
  // keys, or sends it a signal, once the screen shows act_when_shown or once
  // the program waits in the system call act_when_blocked_in.
  std::string type_keys;
  int send_signal = 0;
  int resize_to_columns = 0;  // resizes the terminal to this width first
  std::string act_when_shown;
  std::optional<long> act_when_blocked_in;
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
  bool settings_changed_when_acted = false;  // they differed from those before as the user acted
  bool stopped_holding_a_lock = false;       // the program held a file lock while stopped
  std::string left_for_the_shell;            // input still waiting on the terminal after the run
  // What the shell saw: for each stop, '=' when the terminal's settings were
  // then those of before the run, '!' if not; continued in the background
  // first, then 'e' when echo was off again once in the foreground, 'E' if
  // not; taking the terminal back, '+' once it did, then '=' when the
  // program left the shell's settings alone, '!' if it changed them; 'T' for
  // a stop of a program run in the background.
  std::string shell_saw;
  std::shared_ptr<const VtermScreen> emulator;  // the terminal as the run left it
};

// Runs the built program in dir on a pseudo-terminal of the given size, drawn
// by the terminal oracle, which also answers any question the program asks
// of it (so that an answer would be left for the shell).
RunResult run_jokes(const TempDir& dir, const RunOptions& options);

// Starts a run without a terminal, standard output discarded; the caller
// waits for the returned process.
pid_t start_without_terminal(const TempDir& dir, const RunOptions& options);
