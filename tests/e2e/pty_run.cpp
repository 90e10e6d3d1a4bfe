#include "pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "child_setup.h"
#include "process_state.h"
#include "program_exec.h"
#include "vterm_screen.h"

namespace {

constexpr auto RUN_LIMIT = std::chrono::seconds(20);

// The break, quit and stop keys, which become signals instead of input.
constexpr const char* SIGNAL_KEYS = "\x03\x1a\x1c";

// Whether typed keys stay queued.
bool leaves_input(const std::string& keys) {
  return keys.find_first_not_of(SIGNAL_KEYS) != std::string::npos;
}

// Whether the keys end with a signal key. The terminal sends its signal on
// its own time, and no key after it shows when it has.
bool ends_with_a_signal_key(const std::string& keys) {
  return !keys.empty() && std::string_view(SIGNAL_KEYS).find(keys.back()) != std::string_view::npos;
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
  if (::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    return false;
  }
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

winsize size_of(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  return size;
}

termios settings_of(int terminal) {
  termios settings{};
  ::tcgetattr(terminal, &settings);
  return settings;
}

bool same_settings(const termios& one, const termios& other) {
  return std::memcmp(&one, &other, sizeof one) == 0;
}

void decode_status(int wait_status, RunResult& result) {
  if (WIFEXITED(wait_status)) {
    result.status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    result.signal = WTERMSIG(wait_status);
  }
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
  result.stdout_text = read_to_end(out[0]);
  ::close(out[0]);
  int wait_status = 0;
  ::waitpid(pid, &wait_status, 0);
  decode_status(wait_status, result);
  return result;
}

// Reads what a shell would find waiting on the terminal after the run; when
// input may still be on its way (the terminal answered something, or typed
// keys were not seen taken in), gives the terminal's input processing time
// to queue it.
std::string waiting_input(int slave, bool unsettled) {
  termios raw = settings_of(slave);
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

// The log's lock, held as another run would hold it; -1 when not asked for.
int hold_log_lock(const TempDir& dir, const Choreography& choreography) {
  if (!choreography.log_held) {
    return -1;
  }
  const int fd = ::open(dir.file("log").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
    throw std::runtime_error("lock the log");
  }
  return fd;
}

// One run on a pseudo-terminal: the terminal opened, the program started on
// it, its output drawn until it ends while the user acts when due, then what
// the run left.
class TerminalRun {
 public:
  TerminalRun(const TempDir& dir, const RunOptions& options)
      : dir_(dir),
        options_(options),
        emulator_(std::make_shared<VtermScreen>(options.terminal.rows, options.terminal.columns,
                                                options.terminal.utf8)),
        acted_(!wants_to_act(options.user)) {
    emulator_->feed(options.terminal.prompt);
    winsize size = size_of(options.terminal.rows, options.terminal.columns);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      throw std::runtime_error("openpty");
    }
    if (!options.terminal.echoctl || options.terminal.noflsh) {
      termios settings = settings_of(slave_);
      if (!options.terminal.echoctl) {
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
      }
      if (options.terminal.noflsh) {
        settings.c_lflag |= NOFLSH;
      }
      ::tcsetattr(slave_, TCSANOW, &settings);
    }
    before_ = settings_of(slave_);
  }
  ~TerminalRun() {
    emulator_->on_reply = nullptr;
    ::close(slave_);
    ::close(master_);
    if (lock_ >= 0) {
      ::close(lock_);
    }
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  void start();
  void watch_to_the_end();
  RunResult result();

 private:
  static bool wants_to_act(const UserActs& user) {
    return !user.keys.empty() || user.signal != 0 || !user.signals_first.empty() ||
           user.resize_to_columns != 0 || user.when_blocked_in;
  }
  // The program itself: under job control, the shell's one child.
  pid_t program() const {
    return options_.choreography.shell == Shell::NONE ? pid_ : first_child_of(pid_);
  }
  bool time_to_act() const;
  void act();
  void let_the_log_go_when_due();
  bool signal_key_has_arrived();
  bool draw_output(int wait_ms);
  void end_overdue();

  const TempDir& dir_;
  const RunOptions& options_;
  std::shared_ptr<VtermScreen> emulator_;
  int master_ = -1;
  int slave_ = -1;
  termios before_{};
  int lock_ = -1;
  pid_t pid_ = -1;
  bool acted_;
  bool settings_changed_when_acted_ = false;
  bool signal_key_on_its_way_ = false;
  bool input_settled_ = true;
  bool replied_ = false;
  std::string output_;
  int wait_status_ = 0;
};

void TerminalRun::start() {
  input_settled_ = type_keys(master_, slave_, options_.user.typed_before);
  lock_ = hold_log_lock(dir_, options_.choreography);
  pid_ = ::fork();
  if (pid_ < 0) {
    throw std::runtime_error("fork");
  }
  if (pid_ == 0) {
    ::close(master_);
    if (::login_tty(slave_) != 0) {
      child_fails("login_tty");
    }
    if (options_.choreography.shell != Shell::NONE) {
      run_as_job(dir_, options_.choreography.shell, [this] { exec_program(dir_, options_); });
    }
    exec_program(dir_, options_);
  }
  // The harness keeps its end of the terminal open, as the user's shell does,
  // so that input left on it after the run can be seen. Whatever the
  // terminal answers goes there too, as a real one's answer would.
  emulator_->on_reply = [this](const char* bytes, std::size_t length) {
    // A lost answer is the program's to notice, as on a real terminal.
    [[maybe_unused]] const ssize_t written = ::write(master_, bytes, length);
    replied_ = true;
  };
}

bool TerminalRun::time_to_act() const {
  const UserActs& user = options_.user;
  if (!user.when_shown.empty()) {
    std::string text;
    for (const std::string& row : emulator_->rows()) {
      text += row;
    }
    if (text.find(user.when_shown) != std::string::npos) {
      return true;
    }
  }
  const pid_t running = program();
  return user.when_blocked_in && running > 0 && is_in_syscall(running, *user.when_blocked_in);
}

// As the user does: drags the terminal's edge (the new size, then the
// kernel's SIGWINCH to the foreground), types, sends the signal.
void TerminalRun::act() {
  settings_changed_when_acted_ = !same_settings(before_, settings_of(slave_));
  const UserActs& user = options_.user;
  if (user.resize_to_columns > 0) {
    winsize size = size_of(options_.terminal.rows, user.resize_to_columns);
    emulator_->resize(options_.terminal.rows, user.resize_to_columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }
  for (const int signal : user.signals_first) {
    ::kill(program(), signal);
    wait_until_asleep_in(program(), user.when_blocked_in.value_or(-1));
  }
  // Typed while the program sleeps in the call, a signal key is seen to
  // arrive once the program no longer does.
  signal_key_on_its_way_ = user.when_blocked_in && ends_with_a_signal_key(user.keys);
  if (signal_key_on_its_way_) {
    wait_until_asleep_in(program(), *user.when_blocked_in);
  }
  input_settled_ = type_keys(master_, slave_, user.keys) && input_settled_;
  if (user.signal != 0) {
    ::kill(program(), user.signal);
  }
  acted_ = true;
}

// The log is let go once what the user did has reached the program: with
// a shell, once the shell has seen what it waits for; else once a signal key
// typed last has arrived, lest the run take the log and end before it does.
void TerminalRun::let_the_log_go_when_due() {
  if (lock_ >= 0 && acted_ &&
      (options_.choreography.shell == Shell::NONE ? signal_key_has_arrived()
                                                  : shell_has_reported(dir_))) {
    ::close(lock_);
    lock_ = -1;
  }
}

// While the log is held, only a signal wakes the program from its wait for
// the lock: one that is asleep in it no more has had the key's signal.
bool TerminalRun::signal_key_has_arrived() {
  if (signal_key_on_its_way_ && is_asleep_in(program(), *options_.user.when_blocked_in)) {
    return false;
  }
  signal_key_on_its_way_ = false;
  return true;
}

// Draws what the program wrote, waiting for it up to wait_ms: whether there
// was any.
bool TerminalRun::draw_output(int wait_ms) {
  pollfd waiting{master_, POLLIN, 0};
  if (::poll(&waiting, 1, wait_ms) <= 0) {
    return false;
  }
  char buffer[4096];
  const ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got <= 0) {
    return false;
  }
  const std::string bytes(buffer, static_cast<std::size_t>(got));
  output_ += bytes;
  emulator_->feed(bytes);
  return true;
}

void TerminalRun::watch_to_the_end() {
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!acted_ && time_to_act()) {
      act();
    }
    let_the_log_go_when_due();
    if (options_.terminal.reader_stalls && !acted_) {
      ::poll(nullptr, 0, 2);
    } else if (draw_output(ended ? 0 : 2)) {
      continue;
    }
    if (ended) {
      return;  // the program has ended and all it wrote is drawn
    }
    ended = ::waitpid(pid_, &wait_status_, WNOHANG) == pid_;
  }
  if (!ended) {
    end_overdue();
  }
}

void TerminalRun::end_overdue() {
  const pid_t running = program();
  if (running > 0) {
    ::kill(running, SIGKILL);
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &wait_status_, 0);
}

RunResult TerminalRun::result() {
  if (lock_ >= 0) {
    ::close(lock_);
    lock_ = -1;
  }
  RunResult result;
  result.settings_restored = same_settings(before_, settings_of(slave_));
  result.settings_changed_when_acted = settings_changed_when_acted_;
  result.left_for_the_shell = waiting_input(slave_, replied_ || !input_settled_);
  decode_status(wait_status_, result);
  result.output = output_;
  result.rows = emulator_->rows();
  result.grid = emulator_->grid();
  result.cursor_row = emulator_->cursor_row();
  result.cursor_column = emulator_->cursor_column();
  result.bells = emulator_->bells();
  result.shell_saw = shell_saw(dir_);
  result.stopped_holding_a_lock = stopped_holding_a_lock(dir_);
  emulator_->on_reply = nullptr;
  result.emulator = emulator_;
  return result;
}

}  // namespace

std::string RunResult::row_text(std::size_t row) const {
  return text_of_row(rows.at(row));
}

RunResult run_jokes(const TempDir& dir, const RunOptions& options) {
  if (!options.terminal.present) {
    return run_without_terminal(dir, options);
  }
  TerminalRun run(dir, options);
  run.start();
  run.watch_to_the_end();
  return run.result();
}

pid_t start_without_terminal(const TempDir& dir, const RunOptions& options) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    exec_without_terminal(dir, options, -1);
  }
  return pid;
}
