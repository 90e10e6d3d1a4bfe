#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes, mode_t mode = 0666) const;
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

// What the user does while the program runs.
enum class Action {
  none,
  type_ctrl_c,  // the break key, typed at the terminal
  send_sigterm,
  send_sighup,
};

struct RunOptions {
  int rows = 25;
  int columns = 80;
  std::string fake_time;  // local time, "2026-12-18 12:34:56.78"; empty for the real clock
  std::string time_zone = "UTC";
  std::string prompt;  // drawn on the screen before the run, as a shell prompt is
  bool answer_cursor_query = true;
  int answer_delay_ms = 0;           // a slow terminal: the answer comes this much later
  bool controlling_terminal = true;  // false: a new session without one, stdout a pipe
  std::string stdout_file;           // redirect standard output here (a path)
  bool unprivileged = false;         // run as nobody, so file modes count
  bool read_only_folder = false;     // the folder bound read-only in a mount namespace of its own
  std::vector<std::string> wrapper;  // run the program under this command (valgrind, say)
  std::string preload;               // a library to preload into the program
  std::optional<long> open_file_limit;
  Action action = Action::none;
  std::string act_when_shown;               // act once the screen shows this text...
  std::optional<long> act_when_blocked_in;  // ...or once the program waits in this system call
};

// The status of a run whose set-up the machine refused (no mount namespace).
inline constexpr int SETUP_REFUSED = 126;

struct RunResult {
  int status = -1;  // exit status, or -1 when killed by a signal
  int signal = 0;
  std::vector<std::string> rows;  // each with "|" after the last column
  int cursor_row = 0;
  int cursor_column = 0;
  int bells = 0;
  std::string stdout_text;         // without a terminal: what reached standard output
  bool settings_restored = true;   // the terminal's settings after the run equal those before
  std::string left_for_the_shell;  // input still waiting on the terminal after the run
};

// Runs the built program in dir on a pseudo-terminal of the given size, drawn
// by the terminal oracle, which also answers the cursor query.
RunResult run_jokes(const TempDir& dir, const RunOptions& options);

// Starts a run without a terminal, standard output discarded; the caller
// waits for the returned process.
pid_t start_without_terminal(const TempDir& dir, const RunOptions& options);

// A copy of a built program in the test's folder, where an unprivileged user
// can run it even when the build tree is closed to others.
std::string runnable_copy(const TempDir& dir, const std::string& program);

// The libfaketime library, or empty when it is not installed.
std::string faketime_library();
