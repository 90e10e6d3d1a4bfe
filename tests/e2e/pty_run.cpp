#include "pty_run.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/close_range.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "child_setup.h"
#include "programs_under_test.h"
#include "vterm_screen.h"

namespace {

constexpr auto RUN_LIMIT = std::chrono::seconds(20);

// Binds the folder read-only where only this process sees it.
void make_read_only(const std::string& folder) {
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    ::_exit(SETUP_REFUSED);
  }
}

// In the child: everything between fork and exec.
[[noreturn]] void exec_jokes(const TempDir& dir, const RunOptions& options) {
  // Copied while still privileged: the build tree may be closed to others.
  const std::string program =
      options.unprivileged ? runnable_copy(dir, JOKES_PROGRAM) : std::string(JOKES_PROGRAM);
  if (options.read_only_folder) {
    make_read_only(dir.path());
  }
  if (!options.stdout_file.empty()) {
    const int out = ::open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) {
      child_fails("stdout");
    }
    ::close(out);
  }
  // The pipes' other ends are closed with the rest before the exec: input
  // at its end, output going nowhere, as the program needs neither.
  int pipe_ends[2] = {-1, -1};
  if ((options.stdin_pipe || options.stdout_pipe) && ::pipe(pipe_ends) != 0) {
    child_fails("pipe");
  }
  if (options.stdin_pipe) {
    ::dup2(pipe_ends[0], STDIN_FILENO);
  }
  if (options.stdout_pipe) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
  }
  std::vector<std::string> environment = options.preload_environment;
  environment.push_back("TZ=" + options.time_zone);
  environment.push_back("PATH=/usr/bin:/bin");
  if (!options.term.empty()) {
    environment.push_back("TERM=" + options.term);
  }
  if (!options.terminfo.empty()) {
    environment.push_back("TERMINFO=" + options.terminfo);
  }
  if (!options.locale.empty()) {
    environment.push_back("LC_ALL=" + options.locale);
  }
  if (!options.lang.empty()) {
    environment.push_back("LANG=" + options.lang);
  }
  if (!options.locale_path.empty()) {
    environment.push_back("LOCPATH=" + options.locale_path);
  }
  std::string preload = options.preload;
  if (!options.fake_time.empty()) {
    preload += (preload.empty() ? "" : ":") + faketime_library();
    environment.push_back("FAKETIME=" + options.fake_time);
    environment.push_back("FAKETIME_DONT_FAKE_MONOTONIC=1");
  }
  if (!preload.empty()) {
    environment.push_back("LD_PRELOAD=" + preload);
    // A sanitizer build wants its runtime loaded first; the preloaded
    // libraries come first instead, which is harmless here.
    environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  }
  std::vector<std::string> command = options.wrapper;
  command.push_back(program);
  if (!options.command.empty()) {
    command = options.command;
  }
  exec_in_folder(dir,
                 ChildSetup{.unprivileged = options.unprivileged,
                            .core_files = options.core_files,
                            .open_file_limit = options.open_file_limit,
                            .file_size_limit = options.file_size_limit,
                            .closed_descriptors = options.closed_descriptors,
                            .ignored_signals = options.ignored_signals,
                            .blocked_signals = options.blocked_signals},
                 command, environment);
}

std::string screen_text(const VtermScreen& screen) {
  std::string text;
  for (const std::string& row : screen.rows()) {
    text += row;
  }
  return text;
}

bool is_asleep(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t after_name = stat.rfind(')');
  return after_name != std::string::npos && stat.compare(after_name, 3, ") S") == 0;
}

bool blocked_in(pid_t pid, long syscall_number) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string first;
  in >> first;
  return first == std::to_string(syscall_number);
}

// The break, quit and stop keys, which become signals instead of input.
constexpr const char* SIGNAL_KEYS = "\x03\x1a\x1c";

// Whether typed keys stay queued.
bool leaves_input(const std::string& keys) {
  return keys.find_first_not_of(SIGNAL_KEYS) != std::string::npos;
}

int queued_input(int slave) {
  int queued = 0;
  return ::ioctl(slave, TIOCINQ, &queued) == 0 ? queued : 0;
}

// Types keys and waits until the terminal has taken them in (it does so on
// its own time), so that whether it echoes them is settled by the settings of
// that moment. A typed line counts once it is whole. Returns whether the
// keys were seen taken in (or leave nothing to take in).
bool type_keys(int master, int slave, const std::string& keys) {
  // Keys before a signal key are seen taken in first: the program may throw
  // them away once the signal comes.
  const std::size_t input = keys.find_first_not_of(SIGNAL_KEYS);
  const std::size_t signal_key =
      input == std::string::npos ? input : keys.find_first_of(SIGNAL_KEYS, input);
  if (signal_key != std::string::npos) {
    const bool taken_in = type_keys(master, slave, keys.substr(0, signal_key));
    return type_keys(master, slave, keys.substr(signal_key)) && taken_in;
  }
  const int before = queued_input(slave);
  ::write(master, keys.data(), keys.size());
  if (!leaves_input(keys)) {
    return true;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (queued_input(slave) == before) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::yield();
  }
  return true;
}

// As a terminal window does when the user drags its edge: the new size, then
// the kernel's SIGWINCH to the foreground.
void resize(int master, VtermScreen& screen, int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  screen.resize(rows, columns);
  ::ioctl(master, TIOCSWINSZ, &size);
}

bool act(pid_t pid, int master, int slave, VtermScreen& screen, const RunOptions& options) {
  if (options.resize_to_columns > 0) {
    resize(master, screen, options.rows, options.resize_to_columns);
  }
  const bool taken_in = type_keys(master, slave, options.type_keys);
  if (options.send_signal != 0) {
    ::kill(pid, options.send_signal);
  }
  return taken_in;
}

// The program itself: under job control, the shell's one child.
pid_t program_of(pid_t pid, Shell shell) {
  if (shell == Shell::none) {
    return pid;
  }
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  pid_t child = -1;
  in >> child;
  return child;
}

void decode_status(int wait_status, RunResult& result) {
  if (WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    result.signal = WTERMSIG(wait_status);
  }
}

// In the child: a session of its own with no terminal, standard input empty,
// standard output to out (-1: discarded).
[[noreturn]] void exec_without_terminal(const TempDir& dir, const RunOptions& options, int out) {
  ::setsid();
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, STDIN_FILENO);
  ::dup2(out < 0 ? null : out, STDOUT_FILENO);
  exec_jokes(dir, options);
}

RunResult run_without_terminal(const TempDir& dir, const RunOptions& options) {
  int out[2];
  if (::pipe(out) != 0) {
    throw std::runtime_error("pipe");
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    exec_without_terminal(dir, options, out[1]);
  }
  ::close(out[1]);
  RunResult result;
  char buffer[4096];
  for (ssize_t got = 0; (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      break;
    }
    result.stdout_text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  int wait_status = 0;
  ::waitpid(pid, &wait_status, 0);
  decode_status(wait_status, result);
  return result;
}

}  // namespace

pid_t start_without_terminal(const TempDir& dir, const RunOptions& options) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    exec_without_terminal(dir, options, -1);
  }
  return pid;
}

namespace {

// Reads what a shell would find waiting on the terminal after the run; when
// input may still be on its way (the terminal answered something, or typed
// keys were not seen taken in), gives the terminal's input processing time
// to queue it.
std::string waiting_input(int slave, bool unsettled) {
  termios raw{};
  ::tcgetattr(slave, &raw);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(slave, TCSANOW, &raw);
  if (unsettled) {
    pollfd waiting{slave, POLLIN, 0};
    ::poll(&waiting, 1, 1000);
  }
  char buffer[256];
  const ssize_t got = ::read(slave, buffer, sizeof buffer);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

constexpr const char* SHELL_FILE = ".shell-saw";

// Waits until the program is asleep in the system call again (it does so on
// its own time after being continued).
void wait_until_blocked_in(pid_t pid, long syscall_number) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!(is_asleep(pid) && blocked_in(pid, syscall_number)) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
}

termios settings_now() {
  termios now{};
  ::tcgetattr(STDIN_FILENO, &now);
  return now;
}

char same_as(const termios& expected) {
  const termios now = settings_now();
  return std::memcmp(&expected, &now, sizeof now) == 0 ? '=' : '!';
}

// The shell's part when it takes the terminal back while the program waits
// for the log: the harness lets the log go once it has.
[[noreturn]] void take_terminal_back(const TempDir& dir, pid_t job, termios before) {
  wait_until_blocked_in(job, SYS_flock);
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  termios line_editor = before;
  line_editor.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &line_editor);
  dir.write(SHELL_FILE, "+");
  int status = 0;
  ::waitpid(job, &status, 0);
  dir.write(SHELL_FILE, std::string("+") + same_as(line_editor));
  ::tcsetattr(STDIN_FILENO, TCSANOW, &before);
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

constexpr const char* LOCKED_FILE = ".stopped-locked";

char echo_state() {
  return (settings_now().c_lflag & ECHO) == 0 ? 'e' : 'E';
}

// Whether the process holds a file lock: /proc/locks names its holder.
bool holds_a_lock(pid_t pid) {
  std::ifstream in("/proc/locks");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string number, kind, advisory, mode;
    pid_t holder = 0;
    if (fields >> number >> kind >> advisory >> mode >> holder && holder == pid) {
      return true;
    }
  }
  return false;
}

// Once the program waits again in a read, notes its echo and ends it.
void end_it_in_its_read(pid_t job, std::string& saw) {
  wait_until_blocked_in(job, SYS_read);
  saw += echo_state();
  ::kill(-job, SIGTERM);
}

// The shell's part when the program stops: notes the terminal's settings,
// then continues it as asked. What it saw is written for the harness before
// the program can go on past the log.
void continue_stopped(const TempDir& dir, pid_t job, Shell shell, const termios& before,
                      std::string& saw) {
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  if (holds_a_lock(job)) {
    dir.write(LOCKED_FILE, "");
  }
  if (shell == Shell::runs_it_in_background) {
    saw += 'T';
    dir.write(SHELL_FILE, saw);
    ::kill(-job, SIGKILL);
    return;
  }
  saw += same_as(before);
  if (shell == Shell::continues_in_background_first ||
      shell == Shell::gives_it_the_terminal_without_continuing) {
    ::kill(-job, SIGCONT);
    wait_until_blocked_in(job, SYS_flock);
    ::tcsetpgrp(STDIN_FILENO, job);
    if (shell == Shell::gives_it_the_terminal_without_continuing) {
      dir.write(SHELL_FILE, saw);
      end_it_in_its_read(job, saw);
    } else {
      ::kill(-job, SIGCONT);
      wait_until_blocked_in(job, SYS_flock);
      saw += echo_state();
    }
    dir.write(SHELL_FILE, saw);
    return;
  }
  ::tcsetpgrp(STDIN_FILENO, job);
  ::kill(-job, SIGCONT);
  if (shell == Shell::stops_it_twice && saw.size() == 1) {
    wait_until_blocked_in(job, SYS_flock);
    ::kill(-job, SIGTSTP);
    return;  // the harness lets the log go after the second stop
  }
  dir.write(SHELL_FILE, saw);
}

// In the child, as an interactive shell runs a command: the program in a
// process group of its own, in the terminal's foreground.
[[noreturn]] void run_as_job(const TempDir& dir, const RunOptions& options) {
  // Like the program, the shell keeps nothing of the harness's open, the
  // log's lock above all.
  ::close_range(3, ~0U, 0);
  ::signal(SIGTTOU, SIG_IGN);
  const termios before = settings_now();
  const bool background = options.shell == Shell::runs_it_in_background;
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    if (!background) {
      ::tcsetpgrp(STDIN_FILENO, ::getpid());
    }
    ::signal(SIGTTOU, SIG_DFL);
    exec_jokes(dir, options);
  }
  ::setpgid(job, job);
  if (options.shell == Shell::takes_terminal_back) {
    take_terminal_back(dir, job, before);
  }
  std::string saw;
  for (;;) {
    int status = 0;
    if (::waitpid(job, &status, WUNTRACED) < 0) {
      child_fails("waitpid");
    }
    if (WIFEXITED(status)) {
      ::_exit(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
      ::signal(WTERMSIG(status), SIG_DFL);
      ::kill(::getpid(), WTERMSIG(status));
      ::_exit(127);
    }
    continue_stopped(dir, job, options.shell, before, saw);
  }
}

// The log's lock, held as another run would hold it; -1 when not asked for.
int hold_log_lock(const TempDir& dir, const RunOptions& options) {
  if (!options.hold_log_lock) {
    return -1;
  }
  const int fd = ::open(dir.file("log").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
    throw std::runtime_error("lock the log");
  }
  return fd;
}

}  // namespace

RunResult run_jokes(const TempDir& dir, const RunOptions& options) {
  if (!options.controlling_terminal) {
    return run_without_terminal(dir, options);
  }
  auto shown = std::make_shared<VtermScreen>(options.rows, options.columns, options.utf8_terminal);
  VtermScreen& screen = *shown;
  screen.feed(options.prompt);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty");
  }
  termios before{};
  ::tcgetattr(slave, &before);
  bool input_settled = type_keys(master, slave, options.typed_before);
  int lock = hold_log_lock(dir, options);
  const pid_t pid = ::fork();
  if (pid < 0) {
    throw std::runtime_error("fork");
  }
  if (pid == 0) {
    ::close(master);
    if (::login_tty(slave) != 0) {
      child_fails("login_tty");
    }
    if (options.shell != Shell::none) {
      run_as_job(dir, options);
    }
    exec_jokes(dir, options);
  }
  // The harness keeps its end of the terminal open, as the user's shell does,
  // so that input left on it after the run can be seen. Whatever the
  // terminal answers goes there too, as a real one's answer would.
  bool replied = false;
  screen.on_reply = [master, &replied](const char* bytes, std::size_t length) {
    ::write(master, bytes, length);
    replied = true;
  };
  RunResult result;
  // Acting with no keys and no signal still marks the moment, at which the
  // terminal's settings are compared and the log's lock let go.
  bool acted = options.type_keys.empty() && options.send_signal == 0 &&
               options.resize_to_columns == 0 && !options.act_when_blocked_in;
  bool ended = false;
  int wait_status = 0;
  const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT;
  char buffer[4096];
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t program = program_of(pid, options.shell);
    if (!acted && ((!options.act_when_shown.empty() &&
                    screen_text(screen).find(options.act_when_shown) != std::string::npos) ||
                   (options.act_when_blocked_in && program > 0 &&
                    blocked_in(program, *options.act_when_blocked_in)))) {
      termios now{};
      ::tcgetattr(slave, &now);
      result.settings_changed_when_acted = std::memcmp(&before, &now, sizeof now) != 0;
      input_settled = act(program, master, slave, screen, options) && input_settled;
      acted = true;
    }
    if (lock >= 0 && acted &&
        (options.shell == Shell::none || ::access(dir.file(SHELL_FILE).c_str(), F_OK) == 0)) {
      ::close(lock);
      lock = -1;
    }
    pollfd waiting{master, POLLIN, 0};
    if (::poll(&waiting, 1, ended ? 0 : 2) > 0) {
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got > 0) {
        result.output.append(buffer, static_cast<std::size_t>(got));
        screen.feed(std::string(buffer, static_cast<std::size_t>(got)));
        continue;
      }
    }
    if (ended) {
      break;  // the program has ended and all it wrote is drawn
    }
    ended = ::waitpid(pid, &wait_status, WNOHANG) == pid;
  }
  if (!ended) {
    const pid_t program = program_of(pid, options.shell);
    if (program > 0) {
      ::kill(program, SIGKILL);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &wait_status, 0);
  }
  if (lock >= 0) {
    ::close(lock);
  }
  termios after{};
  ::tcgetattr(slave, &after);
  result.settings_restored = std::memcmp(&before, &after, sizeof before) == 0;
  result.left_for_the_shell = waiting_input(slave, replied || !input_settled);
  ::close(slave);
  ::close(master);
  decode_status(wait_status, result);
  result.rows = screen.rows();
  result.grid = screen.grid();
  result.cursor_row = screen.cursor_row();
  result.cursor_column = screen.cursor_column();
  result.bells = screen.bells();
  result.shell_saw = dir.read(SHELL_FILE);
  result.stopped_holding_a_lock = ::access(dir.file(LOCKED_FILE).c_str(), F_OK) == 0;
  screen.on_reply = nullptr;
  result.screen = shown;
  return result;
}
