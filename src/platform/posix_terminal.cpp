#include "platform/posix_terminal.h"

// The kernel's own termios, set with one ioctl each: the C library's
// tcsetattr() reads the settings back around every change, three system
// calls where one does.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/cursor_report.h"
#include "platform/interrupted_call.h"
#include "platform/send_all.h"
#include "platform/terminal_settings.h"

namespace {

constexpr int QUERY_TIMEOUT_MS = 80;
constexpr int LATE_REPLY_TIMEOUT_MS = 500;
constexpr char CURSOR_QUERY[] = "\x1b[6n";

// What end_process() and the signal handlers put back. Plain globals: a signal
// handler may read them at any moment.
int SAVED_FD = -1;
termios SAVED_SETTINGS{};
termios RUN_SETTINGS{};
termios QUERY_SETTINGS{};
volatile bool SETTINGS_CHANGED = false;
bool REPLY_PENDING = false;

void set_settings(int fd, const termios& settings) {
  retry_interrupted([&] { return ::ioctl(fd, TCSETS, &settings); });
}

timespec now_monotonic() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

long elapsed_ms(const timespec& since) {
  const timespec now = now_monotonic();
  return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1'000'000;
}

// Waits until timeout_ms after started for the terminal's answer to the
// cursor query and returns the column, or -1 when no answer came. The break
// key pressed while it waits ends the run at once, as in any stuck call.
int read_cursor_column(int fd, const timespec& started, int timeout_ms) {
  char reply[64];
  std::size_t used = 0;
  for (;;) {
    const long left = timeout_ms - elapsed_ms(started);
    if (left <= 0) {
      return -1;
    }
    pollfd waiting{.fd = fd, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) {
      on_interrupted_call();
      continue;
    }
    if (ready <= 0) {
      return -1;
    }
    const ssize_t got = ::read(fd, reply + used, sizeof reply - used);
    if (got <= 0) {
      return -1;
    }
    used += static_cast<std::size_t>(got);
    const int column = parse_cursor_report(reply, used);
    if (column >= 0) {
      return column;
    }
    if (used == sizeof reply) {
      used = 0;  // typed keys, not an answer: make room and go on waiting
    }
  }
}

}  // namespace

void take_late_cursor_report() {
  if (!REPLY_PENDING || !SETTINGS_CHANGED) {
    return;
  }
  REPLY_PENDING = false;
  set_settings(SAVED_FD, QUERY_SETTINGS);
  read_cursor_column(SAVED_FD, now_monotonic(), LATE_REPLY_TIMEOUT_MS);
}

void restore_terminal_settings() {
  if (SETTINGS_CHANGED) {
    ::ioctl(SAVED_FD, TCSETS, &SAVED_SETTINGS);
    SETTINGS_CHANGED = false;
  }
}

void PosixTerminal::take_over() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // No controlling terminal: standard output, 80 columns, column 0. A
    // closed pipe there is one more write the writer cannot report.
    ::signal(SIGPIPE, SIG_IGN);
    return;
  }
  fd_ = fd;
  screen_ = true;
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    width_ = size.ws_col;
  }
  termios settings{};
  if (::ioctl(fd, TCGETS, &settings) < 0) {
    return;  // nothing to ask it with: draw from the first column
  }
  ask_cursor_column(settings);
}

// No echo and no flush of the output queue on a break, for the whole run;
// byte-wise reading only while the cursor report is awaited. The answer is
// read only when the first byte is drawn: the log step runs meanwhile, so the
// terminal's round trip costs the run little or nothing.
void PosixTerminal::ask_cursor_column(const termios& settings) {
  SAVED_FD = fd_;
  SAVED_SETTINGS = settings;
  RUN_SETTINGS = settings;
  RUN_SETTINGS.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOCTL);
  RUN_SETTINGS.c_lflag |= NOFLSH;
  QUERY_SETTINGS = RUN_SETTINGS;
  QUERY_SETTINGS.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  QUERY_SETTINGS.c_cc[VMIN] = 0;
  QUERY_SETTINGS.c_cc[VTIME] = 0;
  SETTINGS_CHANGED = true;
  set_settings(fd_, QUERY_SETTINGS);
  query_sent_ = now_monotonic();
  send(CURSOR_QUERY, sizeof CURSOR_QUERY - 1);
  REPLY_PENDING = true;
  awaiting_answer_ = true;
}

int PosixTerminal::start_column() {
  if (awaiting_answer_) {
    awaiting_answer_ = false;
    const int column = read_cursor_column(fd_, query_sent_, QUERY_TIMEOUT_MS);
    set_settings(fd_, RUN_SETTINGS);
    // A terminal that does not answer in time leaves the cursor assumed in
    // the first column; its answer is taken in at the end of the run.
    REPLY_PENDING = column < 0;
    if (column >= 0) {
      start_column_ = column < width_ ? column : width_ - 1;
    }
  }
  return start_column_;
}

void PosixTerminal::send(const char* bytes, std::size_t length) {
  send_all(fd_, bytes, length);
}

void PosixTerminal::discard_input() {
  if (screen_) {
    ::ioctl(fd_, TCFLSH, TCIFLUSH);
  }
}
