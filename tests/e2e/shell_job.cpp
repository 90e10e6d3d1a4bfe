#include "shell_job.h"

#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include "child_setup.h"
#include "process_state.h"

namespace {

// The shell notes what it sees in a file of the test's folder, a line an
// event, which the harness reads; the file's being there tells the harness
// that the shell has seen what it waits for.
constexpr const char* SHELL_FILE = ".shell-saw";
constexpr const char* LOCKED_FILE = ".stopped-locked";

constexpr const char* STOPPED_AS_BEFORE = "stopped, the settings as before";
constexpr const char* STOPPED_CHANGED = "stopped, the settings changed";
constexpr const char* ECHO_OFF = "back in the foreground, echo off";
constexpr const char* ECHO_ON = "back in the foreground, echo on";
constexpr const char* TOOK_BACK = "took the terminal back";
constexpr const char* SHELL_SETTINGS_KEPT = "the shell's settings kept";
constexpr const char* SHELL_SETTINGS_CHANGED = "the shell's settings changed";
constexpr const char* STOPPED_IN_BACKGROUND = "stopped in the background";

// What the shell has seen so far, written out whenever the harness may read it.
class Notes {
 public:
  explicit Notes(const TempDir& dir) : dir_(dir) {}
  void add(const char* event) { text_ += std::string(event) + "\n"; }
  void write() const { dir_.write(SHELL_FILE, text_); }
  int stops() const { return count_of(STOPPED_AS_BEFORE) + count_of(STOPPED_CHANGED); }

 private:
  int count_of(const std::string& event) const {
    int count = 0;
    for (std::size_t at = text_.find(event); at != std::string::npos;
         at = text_.find(event, at + 1)) {
      ++count;
    }
    return count;
  }

  const TempDir& dir_;
  std::string text_;
};

termios settings_now() {
  termios now{};
  ::tcgetattr(STDIN_FILENO, &now);
  return now;
}

bool settings_are(const termios& expected) {
  const termios now = settings_now();
  return std::memcmp(&expected, &now, sizeof now) == 0;
}

const char* echo_state() {
  return (settings_now().c_lflag & ECHO) == 0 ? ECHO_OFF : ECHO_ON;
}

// The shell's part when it takes the terminal back while the program waits
// for the log: the harness lets the log go once it has.
[[noreturn]] void take_terminal_back(const TempDir& dir, pid_t job, termios before) {
  wait_until_asleep_in(job, SYS_flock);
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  termios line_editor = before;
  line_editor.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &line_editor);
  Notes notes(dir);
  notes.add(TOOK_BACK);
  notes.write();
  int status = 0;
  ::waitpid(job, &status, 0);
  notes.add(settings_are(line_editor) ? SHELL_SETTINGS_KEPT : SHELL_SETTINGS_CHANGED);
  notes.write();
  ::tcsetattr(STDIN_FILENO, TCSANOW, &before);
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// Continued in the background, then given the terminal: once the program
// waits again, notes its echo; without a continue, waits for it in its read
// and ends it there.
void bring_to_foreground(pid_t job, Shell shell, Notes& notes) {
  ::kill(-job, SIGCONT);
  wait_until_asleep_in(job, SYS_flock);
  ::tcsetpgrp(STDIN_FILENO, job);
  if (shell == Shell::GIVES_IT_THE_TERMINAL_WITHOUT_CONTINUING) {
    notes.write();
    wait_until_asleep_in(job, SYS_read);
    notes.add(echo_state());
    ::kill(-job, SIGTERM);
  } else {
    ::kill(-job, SIGCONT);
    wait_until_asleep_in(job, SYS_flock);
    notes.add(echo_state());
  }
  notes.write();
}

// The shell's part when the program stops: notes the terminal's settings,
// then continues it as asked. What it saw is written for the harness before
// the program can go on past the log.
void continue_stopped(const TempDir& dir, pid_t job, Shell shell, const termios& before,
                      Notes& notes) {
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  if (holds_a_lock(job)) {
    dir.write(LOCKED_FILE, "");
  }
  if (shell == Shell::RUNS_IT_IN_BACKGROUND) {
    notes.add(STOPPED_IN_BACKGROUND);
    notes.write();
    ::kill(-job, SIGKILL);
    return;
  }
  notes.add(settings_are(before) ? STOPPED_AS_BEFORE : STOPPED_CHANGED);
  if (shell == Shell::CONTINUES_IN_BACKGROUND_FIRST ||
      shell == Shell::GIVES_IT_THE_TERMINAL_WITHOUT_CONTINUING) {
    bring_to_foreground(job, shell, notes);
    return;
  }
  ::tcsetpgrp(STDIN_FILENO, job);
  ::kill(-job, SIGCONT);
  if (shell == Shell::STOPS_IT_TWICE && notes.stops() == 1) {
    wait_until_asleep_in(job, SYS_flock);
    ::kill(-job, SIGTSTP);
    return;  // the harness lets the log go after the second stop
  }
  notes.write();
}

// Ends the shell as the job ended: with its status, or by its signal.
[[noreturn]] void end_as(int status) {
  if (WIFEXITED(status)) {
    ::_exit(WEXITSTATUS(status));
  }
  ::signal(WTERMSIG(status), SIG_DFL);
  ::kill(::getpid(), WTERMSIG(status));
  ::_exit(127);
}

}  // namespace

void run_as_job(const TempDir& dir, Shell shell, const std::function<void()>& exec_program) {
  // Like the program, the shell keeps nothing of the harness's open, the
  // log's lock above all.
  ::close_range(3, ~0U, 0);
  ::signal(SIGTTOU, SIG_IGN);
  const termios before = settings_now();
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    if (shell != Shell::RUNS_IT_IN_BACKGROUND) {
      ::tcsetpgrp(STDIN_FILENO, ::getpid());
    }
    ::signal(SIGTTOU, SIG_DFL);
    exec_program();
  }
  ::setpgid(job, job);
  if (shell == Shell::TAKES_TERMINAL_BACK) {
    take_terminal_back(dir, job, before);
  }
  Notes notes(dir);
  for (;;) {
    int status = 0;
    if (::waitpid(job, &status, WUNTRACED) < 0) {
      child_fails("waitpid");
    }
    if (!WIFSTOPPED(status)) {
      end_as(status);
    }
    continue_stopped(dir, job, shell, before, notes);
  }
}

bool shell_has_reported(const TempDir& dir) {
  return ::access(dir.file(SHELL_FILE).c_str(), F_OK) == 0;
}

ShellSaw shell_saw(const TempDir& dir) {
  ShellSaw saw;
  std::istringstream notes(dir.read(SHELL_FILE));
  for (std::string event; std::getline(notes, event);) {
    if (event == STOPPED_AS_BEFORE || event == STOPPED_CHANGED) {
      saw.settings_as_before_at_each_stop.push_back(event == STOPPED_AS_BEFORE);
    } else if (event == ECHO_OFF || event == ECHO_ON) {
      saw.echo_off_back_in_the_foreground = event == ECHO_OFF;
    } else if (event == TOOK_BACK) {
      saw.took_the_terminal_back = true;
    } else if (event == SHELL_SETTINGS_KEPT || event == SHELL_SETTINGS_CHANGED) {
      saw.shell_settings_left_alone = event == SHELL_SETTINGS_KEPT;
    } else if (event == STOPPED_IN_BACKGROUND) {
      saw.stopped_in_the_background = true;
    }
  }
  return saw;
}

bool stopped_holding_a_lock(const TempDir& dir) {
  return ::access(dir.file(LOCKED_FILE).c_str(), F_OK) == 0;
}

std::ostream& operator<<(std::ostream& out, const ShellSaw& saw) {
  out << "{settings as before at each stop:";
  for (const bool as_before : saw.settings_as_before_at_each_stop) {
    out << (as_before ? " yes" : " no");
  }
  const auto maybe = [](const std::optional<bool>& value) {
    return !value ? "-" : (*value ? "yes" : "no");
  };
  return out << "; echo off back in the foreground: " << maybe(saw.echo_off_back_in_the_foreground)
             << "; took the terminal back: " << (saw.took_the_terminal_back ? "yes" : "no")
             << "; the shell's settings left alone: " << maybe(saw.shell_settings_left_alone)
             << "; stopped in the background: " << (saw.stopped_in_the_background ? "yes" : "no")
             << "}";
}
