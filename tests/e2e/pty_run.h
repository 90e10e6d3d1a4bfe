#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "test_folder.h"

class VtermScreen;

struct RunOptions {
  int rows = 25;
  int columns = 80;
  std::string fake_time;  // local time, "2026-12-18 12:34:56.78"; empty for the real clock
  std::string time_zone = "UTC";
  std::string term = "xterm";        // TERM; empty: not set
  std::string locale;                // LC_ALL; empty: not set
  std::string locale_path;           // LOCPATH, where a locale made by the test lies
  bool utf8_terminal = true;         // false: an 8-bit terminal, bytes 0x80 to 0x9F act as controls
  std::string prompt;                // drawn on the screen before the run, as a shell prompt is
  std::string typed_before;          // keys the user typed before the program started
  bool controlling_terminal = true;  // false: a new session without one, stdout a pipe
  std::string stdout_file;           // redirect standard output here (a path)
  std::vector<int> closed_descriptors;  // closed when the program starts
  bool unprivileged = false;            // run as nobody, so file modes count
  bool read_only_folder = false;     // the folder bound read-only in a mount namespace of its own
  std::vector<std::string> wrapper;  // run the program under this command (valgrind, say)
  std::string preload;               // a library to preload into the program
  std::optional<long> open_file_limit;
  std::optional<long> file_size_limit;  // bytes
  // Another process holds the log's lock from before the start until the
  // user has acted (with job control: until the program has stopped).
  bool hold_log_lock = false;
  // Started by a shell with job control, which takes the terminal back when
  // the program stops and then continues it in the foreground.
  bool job_control = false;
  // What the user does while the program runs: types keys, or sends it a
  // signal, once the screen shows act_when_shown or once the program waits
  // in the system call act_when_blocked_in.
  std::string type_keys;
  int send_signal = 0;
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
  std::string output;              // every byte that reached the terminal
  std::string stdout_text;         // without a terminal: what reached standard output
  bool settings_restored = true;   // the terminal's settings after the run equal those before
  std::string left_for_the_shell;  // input still waiting on the terminal after the run
  // With job control, one mark for each time the program stopped: '=' when
  // the terminal's settings were then those of before the run, '!' if not.
  std::string stops;
  std::shared_ptr<const VtermScreen> screen;  // the terminal as the run left it
};

// Runs the built program in dir on a pseudo-terminal of the given size, drawn
// by the terminal oracle, which also answers any question the program asks
// of it (so that an answer would be left for the shell).
RunResult run_jokes(const TempDir& dir, const RunOptions& options);

// Starts a run without a terminal, standard output discarded; the caller
// waits for the returned process.
pid_t start_without_terminal(const TempDir& dir, const RunOptions& options);
