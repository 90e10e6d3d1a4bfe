#include "platform/posix/process_lifetime.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "failure_report.h"
#include "platform/errno_codes.h"

namespace {

// Globals, because a signal handler may need them at any moment.
BreakFlag break_key_flag;
int terminal_fd = -1;
termios saved_settings{};
// Set only once saved_settings holds the settings the terminal had, and
// before the terminal is changed.
volatile std::sig_atomic_t settings_changed = 0;

struct sigaction handled_by(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // One handler at a time: each ends the process or stops it, and the
  // settings they share must not be changed under them.
  sigfillset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked call must come back with EINTR
  return action;
}

void set_handler(int signal, void (*handler)(int)) {
  const struct sigaction action = handled_by(handler);
  ::sigaction(signal, &action, nullptr);
}

// Installs the handler, unless the signal was ignored when the run started:
// whoever ignored it (nohup, a shell starting a background job, trap '')
// meant the run to go on through it.
void take_over(int signal, void (*handler)(int)) {
  const struct sigaction action = handled_by(handler);
  struct sigaction before {};
  if (::sigaction(signal, &action, &before) == 0 && before.sa_handler == SIG_IGN) {
    ::sigaction(signal, &before, nullptr);
  }
}

// Only the foreground may change the terminal: a background run would be
// stopped for trying, or change the settings under the shell that has taken
// the terminal back.
bool in_foreground() {
  return terminal_fd >= 0 && ::tcgetpgrp(terminal_fd) == ::getpgrp();
}

void restore_terminal_settings() {
  if (settings_changed != 0) {
    if (in_foreground()) {
      ::tcsetattr(terminal_fd, TCSANOW, &saved_settings);
    }
    settings_changed = 0;
  }
}

void set_run_settings() {
  if (settings_changed != 0 || !in_foreground()) {
    return;
  }
  termios settings{};
  if (::tcgetattr(terminal_fd, &settings) != 0) {
    return;
  }
  saved_settings = settings;
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  settings.c_lflag |= NOFLSH;
  settings_changed = 1;
  ::tcsetattr(terminal_fd, TCSANOW, &settings);
}

sigset_t only(int signal) {
  sigset_t set{};
  sigemptyset(&set);
  sigaddset(&set, signal);
  return set;
}

// Takes the signal's own default action now, from inside its handler: the
// process ends, or stops and later goes on from here.
void take_default_action(int signal) {
  set_handler(signal, SIG_DFL);
  const sigset_t set = only(signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

extern "C" void on_break(int /*signal*/) {
  break_key_flag.raised = 1;
}

extern "C" void on_hang_up_or_terminate(int /*signal*/) {
  end_process(FAILURE_INTERRUPTED);
}

// Ends the process the signal's own way, so that whoever started the run
// sees how it ended; but without a core file, which would be a file left in
// the user's folder.
extern "C" void on_fatal_signal(int signal) {
  restore_terminal_settings();
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  take_default_action(signal);
  ::_exit(FAILURE_INTERRUPTED);  // not reached: the default action ends the process
}

// Ctrl-Z and the background stops: the user's settings go back before the
// process stops; on_continue() takes the terminal again.
extern "C" void on_job_stop(int signal) {
  const int saved_errno = errno;
  restore_terminal_settings();
  take_default_action(signal);
  set_handler(signal, on_job_stop);
  errno = saved_errno;
}

// Continued after a stop, at once in the foreground or first in the
// background (bg, then fg): the run's settings come back once it is in the
// foreground.
extern "C" void on_continue(int /*signal*/) {
  const int saved_errno = errno;
  set_run_settings();
  errno = saved_errno;
}

// The signals whose default action ends the process, but for the break key,
// SIGTERM, SIGHUP and the two that are ignored, and for the real-time ones:
// those sent from outside, and those the process's own fault raises, which
// cannot wait.
constexpr int OUTSIDE_SIGNALS[] = {SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGSTKFLT,
                                   SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
constexpr int FAULT_SIGNALS[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};
constexpr int JOB_STOP_SIGNALS[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Every signal that would end the run from outside.
sigset_t endings() {
  sigset_t set{};
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  for (const int signal : OUTSIDE_SIGNALS) {
    sigaddset(&set, signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    sigaddset(&set, signal);
  }
  return set;
}

}  // namespace

void guard_standard_descriptors() {
  // One call tells which of the three are closed: poll marks them invalid.
  pollfd standard[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  if (::poll(standard, 3, 0) < 0) {
    return;
  }
  for (const pollfd& descriptor : standard) {
    if ((descriptor.revents & POLLNVAL) == 0) {
      continue;
    }
    // The lowest free descriptor is the closed one: the ones below it are
    // open or were just filled.
    // No /dev/null: rather no run than a file in the stream's place.
    if (::open("/dev/null", O_RDWR) != descriptor.fd) {
      end_process(failure_code_from_errno(errno));
    }
  }
}

void install_signal_handlers() {
  take_over(SIGINT, on_break);
  take_over(SIGTERM, on_hang_up_or_terminate);
  take_over(SIGHUP, on_hang_up_or_terminate);
  for (const int signal : OUTSIDE_SIGNALS) {
    take_over(signal, on_fatal_signal);
  }
  for (const int signal : FAULT_SIGNALS) {
    take_over(signal, on_fatal_signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    take_over(signal, on_fatal_signal);
  }
  for (const int signal : JOB_STOP_SIGNALS) {
    take_over(signal, on_job_stop);
  }
  take_over(SIGCONT, on_continue);
  set_handler(SIGPIPE, SIG_IGN);
  set_handler(SIGXFSZ, SIG_IGN);
}

void hold_endings() {
  const sigset_t set = endings();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

void release_endings() {
  const sigset_t set = endings();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

BreakFlag& break_key() {
  return break_key_flag;
}

void take_terminal(int fd) {
  terminal_fd = fd;
  set_run_settings();
}

void on_interrupted_call() {
  if (break_key_flag.raised != 0) {
    end_process(FAILURE_INTERRUPTED);
  }
}

void send_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = retry_interrupted([&] { return ::write(fd, bytes, length); });
    if (written <= 0) {
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void stop_with_failure(FailureCode code, CheckLocation location) {
  char report[FAILURE_REPORT_SIZE];
  format_failure_report(code, location, report);
  // If it cannot be written, the exit status still says it.
  send_all(STDOUT_FILENO, report, sizeof report);
  end_process(code);
}

void end_process(int status) {
  sigset_t all{};
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, nullptr);
  restore_terminal_settings();
  ::_exit(status);
}
