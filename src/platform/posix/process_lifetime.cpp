#include "platform/process_lifetime.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>

#include "platform/posix/ending_signals.h"
#include "platform/posix/errno_codes.h"
#include "platform/posix/process_lifetime.h"
#include "platform/posix/signals_held.h"

// The process's lifetime on POSIX (platform/process_lifetime.h), with the
// hooks its terminal and file system use (process_lifetime.h beside this
// file). Nothing else calls sigaction(), tcsetattr() or _exit().

namespace {

// Globals, because a signal handler may need them at any moment.
// Set once the handlers that put the terminal back are in place.
volatile std::sig_atomic_t restorers_installed = 0;
BreakFlag the_break_flag;
// Every press of the break key in the run, none ever taken back: a screen
// write that a second one interrupts ends the run.
std::atomic<int> break_presses = 0;
int terminal_fd = -1;
// A run in a pipeline leaves the terminal's settings to the other programs.
bool settings_left_alone = false;
termios saved_settings{};
// Set only once saved_settings holds the settings the terminal had, and
// before the terminal is changed.
volatile std::sig_atomic_t settings_changed = 0;
// The signal mask from before the log's window, put back after it: a signal
// the launcher blocked stays blocked.
sigset_t mask_before_hold{};
// A screen write is under way, and whether, in a pipeline, the terminal
// showed typed control keys as it began.
volatile std::sig_atomic_t screen_write_under_way = 0;
volatile std::sig_atomic_t break_key_shown_at_write_start = 0;
// Set when the launcher blocked the break key: one waiting at the end is
// then the launcher's to hold, not a break of this run.
volatile std::sig_atomic_t break_key_blocked_at_start = 0;

struct sigaction handled_by(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // One handler at a time: each ends the process or stops it, and the
  // settings they share must not be changed under them.
  sigfillset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked call must come back with EINTR
  return action;
}

// A handler that learns where the signal came from.
struct sigaction handled_with_origin(void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction action = handled_by(SIG_DFL);
  action.sa_sigaction = handler;
  action.sa_flags |= SA_SIGINFO;
  return action;
}

void set_handler(int signal, void (*handler)(int)) {
  const struct sigaction action = handled_by(handler);
  ::sigaction(signal, &action, nullptr);
}

// Installs the handler, unless the signal was ignored when the run started:
// whoever ignored it (nohup, a shell starting a background job, trap '')
// meant the run to go on through it.
void handle_unless_ignored(int signal, const struct sigaction& action) {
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

void install_terminal_restorers();

// Called from the main flow and from the handlers alike: with every signal
// held, a stop or a continue cannot come between the foreground check and
// the saving of the settings, where its own taking of them would be saved
// as the user's.
void set_run_settings() {
  const SignalsHeld held(all_signals());
  if (settings_left_alone || settings_changed != 0 || !in_foreground()) {
    return;
  }
  termios settings{};
  if (::tcgetattr(terminal_fd, &settings) != 0) {
    return;
  }
  // Settings that already are the run's are left as they are, and not
  // saved: they are those of another run of the same terminal (runs started
  // together by a script or make -j), which puts the user's back itself,
  // or the user's own, which then need no change. Either way the settings
  // this run could save are never another run's.
  constexpr tcflag_t RUN_FLAGS = ECHO | ECHONL | NOFLSH;
  if ((settings.c_lflag & RUN_FLAGS) == NOFLSH) {
    return;
  }
  install_terminal_restorers();
  saved_settings = settings;
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  settings.c_lflag |= NOFLSH;
  settings_changed = 1;
  ::tcsetattr(terminal_fd, TCSANOW, &settings);
}

// The terminal's own answer to its INTR, QUIT and SUSP keys, for a program
// that has no handlers: it throws the typed keys away, unless the user's
// settings say NOFLSH. The run's NOFLSH keeps them, so the run does it.
void discard_keys_as_the_terminal_would() {
  if (settings_changed != 0 && (saved_settings.c_lflag & NOFLSH) == 0 && in_foreground()) {
    ::tcflush(terminal_fd, TCIFLUSH);
  }
}

sigset_t only(int signal) {
  sigset_t set{};
  sigemptyset(&set);
  sigaddset(&set, signal);
  return set;
}

// Takes the signal's own default action now, from inside its handler: the
// process ends, or stops and later goes on from here.
void act_by_default(int signal) {
  set_handler(signal, SIG_DFL);
  const sigset_t set = only(signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

// Whether the terminal shows a typed break key itself: its echo is on (the
// run left its settings alone) and shows control keys as "^C". ECHOCTL is
// not POSIX's: a system without it shows no control key so.
bool terminal_shows_break_key() {
#ifdef ECHOCTL
  termios settings{};
  constexpr tcflag_t SHOWN = ECHO | ECHOCTL;
  return terminal_fd >= 0 && ::tcgetattr(terminal_fd, &settings) == 0 &&
         (settings.c_lflag & SHOWN) == SHOWN;
#else
  return false;
#endif
}

// Whether the system itself sent the signal, as the terminal sends its break
// key, rather than a process by kill() or raise(). Linux marks the system's
// own; POSIX names only the ways a process sends one, to which Linux adds
// raise()'s.
bool sent_by_the_system(const siginfo_t& origin) {
#if defined(SI_KERNEL) && !defined(JOKES_POSIX_ONLY)
  return origin.si_code == SI_KERNEL;
#else
  bool by_a_process = origin.si_code == SI_USER || origin.si_code == SI_QUEUE;
#ifdef SI_TKILL
  by_a_process = by_a_process || origin.si_code == SI_TKILL;
#endif
  return !by_a_process;
#endif
}

// Whether the terminal showed the break key just typed. Asked in the
// handler rather than at the break check, since a pager in the same
// pipeline may turn the echo off in between; and during a screen write, as
// the write began as well: a pager's settings that wait for the terminal to
// drain (as they are set) may take effect between the key and the handler.
bool terminal_showed_break_key() {
  return terminal_shows_break_key() ||
         (screen_write_under_way != 0 && break_key_shown_at_write_start != 0);
}

extern "C" void on_break(int /*signal*/, siginfo_t* origin, void* /*context*/) {
  const int saved_errno = errno;
  if (sent_by_the_system(*origin) && terminal_showed_break_key()) {
    the_break_flag.shown = 1;
  }
  ++break_presses;
  the_break_flag.raised = 1;
  errno = saved_errno;
}

extern "C" void on_hang_up_or_terminate(int /*signal*/) {
  end_process(FAILURE_BREAK);
}

// The keys of the terminal that send these signals throw the typed keys
// away where the terminal's settings let them.
bool typed_as_a_key(int signal, const siginfo_t& origin) {
  return (signal == SIGQUIT || signal == SIGTSTP) && sent_by_the_system(origin);
}

// Ends the process the signal's own way, so that whoever started the run
// sees how it ended (without a core file: start_process() allows none).
extern "C" void on_fatal_signal(int signal, siginfo_t* origin, void* /*context*/) {
  if (typed_as_a_key(signal, *origin)) {
    discard_keys_as_the_terminal_would();
  }
  restore_terminal_settings();
  act_by_default(signal);
  ::_exit(FAILURE_BREAK);  // not reached: the default action ends the process
}

// Ctrl-Z and the background stops: the user's settings go back before the
// process stops; on_continue() takes the terminal again.
extern "C" void on_job_stop(int signal, siginfo_t* origin, void* /*context*/) {
  const int saved_errno = errno;
  if (typed_as_a_key(signal, *origin)) {
    discard_keys_as_the_terminal_would();
  }
  restore_terminal_settings();
  act_by_default(signal);
  const struct sigaction again = handled_with_origin(on_job_stop);
  ::sigaction(signal, &again, nullptr);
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

// The job-control stops.
constexpr int JOB_STOP_SIGNALS[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Every signal that would end the run from outside, or stop it while it
// holds the log's lock, keeping every other run waiting, and the break key,
// which waits too: a break that interrupted the log's write or close would
// end the run there. SIGPIPE is ignored.
sigset_t endings() {
  sigset_t set = ending_signal_set();
  sigdelset(&set, SIGPIPE);
  for (const int signal : JOB_STOP_SIGNALS) {
    sigaddset(&set, signal);
  }
  return set;
}

// A pipeline's programs share the terminal (a pager among them saves and
// sets its settings as it starts and quits), so a run in one leaves them
// alone. Some shells make a pipeline's pipes from socket pairs.
bool in_a_pipeline() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))) {
      return true;
    }
  }
  return false;
}

// Waits once for fd to take bytes, with run_mask in effect during the wait
// alone: the call itself sets it and puts it back, so that a signal held
// until then is taken inside the wait and ends it with EINTR. Were the mask
// set apart just before, such a signal would be taken in between, and the
// wait that follows would not know of it. Linux's call does it for a
// descriptor of any number, POSIX's for one below FD_SETSIZE (as 1 is).
int wait_once_for_room(int fd, const sigset_t& run_mask) {
#if defined(__linux__) && !defined(JOKES_POSIX_ONLY)
  pollfd out{fd, POLLOUT, 0};
  return ::ppoll(&out, 1, nullptr, &run_mask);
#else
  fd_set out;
  FD_ZERO(&out);
  FD_SET(fd, &out);
  return ::pselect(fd + 1, nullptr, &out, nullptr, nullptr, &run_mask);
#endif
}

// Waits until fd takes bytes, with the signals the run lets through
// unblocked meanwhile: until the first byte is written, the break key, an
// ending or a stop still acts.
void wait_until_writable(int fd, const sigset_t& run_mask) {
  while (wait_once_for_room(fd, run_mask) < 0 && errno == EINTR) {
    on_interrupted_call();
  }
}

// Makes sure descriptors 0, 1 and 2 are open, so that no file the run opens
// can take their place and receive the screen or the failure report.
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

// What the run does with a signal.
enum class SignalRole : std::uint8_t {
  BREAK,        // raises the break flag
  SESSION_END,  // ends the run at once with status 255
  IGNORED,      // a closed pipe or the file-size limit: a failed write instead
  // The rest put the terminal's settings back before they act, and are
  // installed only once the run has changed them.
  ENDS_PROCESS,  // ends the process the signal's own way
  JOB_STOP,      // stops the process
  CONTINUE,      // takes the terminal again
};

struct HandledSignal {
  int signal;
  SignalRole role;
};

// Every signal the run handles, and how; every other signal whose default
// ends the process (ending_signals.h) ends it, and so do the process's own
// faults, which cannot wait.
constexpr HandledSignal SIGNAL_ROLES[] = {
    {SIGINT, SignalRole::BREAK},         {SIGTERM, SignalRole::SESSION_END},
    {SIGHUP, SignalRole::SESSION_END},   {SIGPIPE, SignalRole::IGNORED},
    {SIGXFSZ, SignalRole::IGNORED},      {SIGTSTP, SignalRole::JOB_STOP},
    {SIGTTIN, SignalRole::JOB_STOP},     {SIGTTOU, SignalRole::JOB_STOP},
    {SIGCONT, SignalRole::CONTINUE},     {SIGILL, SignalRole::ENDS_PROCESS},
    {SIGTRAP, SignalRole::ENDS_PROCESS}, {SIGABRT, SignalRole::ENDS_PROCESS},
    {SIGBUS, SignalRole::ENDS_PROCESS},  {SIGFPE, SignalRole::ENDS_PROCESS},
    {SIGSEGV, SignalRole::ENDS_PROCESS}, {SIGSYS, SignalRole::ENDS_PROCESS},
};

// Calls use(signal, role) for every signal the run handles.
template <typename Use>
void for_each_handled_signal(Use use) {
  sigset_t listed{};
  sigemptyset(&listed);
  for (const HandledSignal& row : SIGNAL_ROLES) {
    sigaddset(&listed, row.signal);
    use(row.signal, row.role);
  }
  for_each_ending_signal([&use, &listed](int signal) {
    if (sigismember(&listed, signal) != 1) {
      use(signal, SignalRole::ENDS_PROCESS);
    }
  });
}

// Whether the signal acts on every run, the terminal changed or not.
bool acts_on_every_run(SignalRole role) {
  return role == SignalRole::BREAK || role == SignalRole::SESSION_END ||
         role == SignalRole::IGNORED;
}

void handle(int signal, SignalRole role) {
  switch (role) {
    case SignalRole::BREAK:
      handle_unless_ignored(signal, handled_with_origin(on_break));
      break;
    case SignalRole::SESSION_END:
      handle_unless_ignored(signal, handled_by(on_hang_up_or_terminate));
      break;
    case SignalRole::IGNORED:
      set_handler(signal, SIG_IGN);
      break;
    case SignalRole::ENDS_PROCESS:
      handle_unless_ignored(signal, handled_with_origin(on_fatal_signal));
      break;
    case SignalRole::JOB_STOP:
      handle_unless_ignored(signal, handled_with_origin(on_job_stop));
      break;
    case SignalRole::CONTINUE:
      handle_unless_ignored(signal, handled_by(on_continue));
      break;
  }
}

// The handlers every run needs, all of them in the table. A run that
// leaves the terminal alone (cron, a pipeline, the background) needs no
// other: the rest act by default.
void install_signal_handlers() {
  for (const HandledSignal& row : SIGNAL_ROLES) {
    if (acts_on_every_run(row.role)) {
      handle(row.signal, row.role);
    }
  }
}

// The handlers that put the terminal's settings back, installed once,
// before the run first changes them.
void install_terminal_restorers() {
  if (restorers_installed != 0) {
    return;
  }
  restorers_installed = 1;
  for_each_handled_signal([](int signal, SignalRole role) {
    if (!acts_on_every_run(role)) {
      handle(signal, role);
    }
  });
}

// A signal that ends the process its own way leaves no core file, which
// would be a file left in the user's folder.
void allow_no_core_file() {
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
}

}  // namespace

void start_process() {
  guard_standard_descriptors();
  sigset_t mask{};
  ::sigprocmask(SIG_BLOCK, nullptr, &mask);
  break_key_blocked_at_start = sigismember(&mask, SIGINT) == 1 ? 1 : 0;
  allow_no_core_file();
  install_signal_handlers();
}

void hold_endings() {
  const sigset_t set = endings();
  ::sigprocmask(SIG_BLOCK, &set, &mask_before_hold);
}

void release_endings() {
  ::sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

BreakFlag& break_flag() {
  return the_break_flag;
}

void set_up_terminal(TerminalHandle terminal) {
  settings_left_alone = in_a_pipeline();
  terminal_fd = terminal;
  set_run_settings();
}

void set_up_terminal_again() {
  if (settings_changed == 0 && !settings_left_alone && terminal_fd >= 0) {
    set_run_settings();
  }
}

// Only while the run's settings are in effect in the foreground: otherwise
// the NOFLSH is not the run's, and a run in the background would be stopped
// for trying and would throw away the shell's keys.
void discard_typed_keys() {
  if (settings_changed != 0 && in_foreground()) {
    ::tcflush(terminal_fd, TCIFLUSH);
  }
}

void on_interrupted_call() {
  if (the_break_flag.raised != 0) {
    end_process(FAILURE_BREAK);
  }
}

namespace {

// The first press lets the write go on: what is drawn before the break shows
// whole, and the writer's break check draws "^C" after it. A second one
// means the write cannot go on (the terminal's reader has stopped), and the
// user is not to be held by it.
void on_interrupted_screen_write() {
  if (break_presses >= 2) {
    end_process(FAILURE_BREAK);
  }
}

// Writes all of the bytes to fd across partial writes, calling interrupted()
// whenever a signal may have interrupted the write: at EINTR, and at a
// short count, which is what a write that had sent part of its bytes
// returns when a signal comes (to a terminal that drains slowly, nearly
// every write has).
void write_all(int fd, const char* bytes, std::size_t length, void (*interrupted)()) {
  while (length > 0) {
    const ssize_t written = ::write(fd, bytes, length);
    if (written < 0 && errno == EINTR) {
      interrupted();
      continue;
    }
    if (written <= 0) {
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
    if (length > 0) {
      interrupted();
    }
  }
}

// A quit or stop key typed while every signal was held, as the process
// ends: it found the run's NOFLSH, so the terminal threw nothing away.
bool quit_or_stop_key_waiting(const sigset_t& pending) {
  sigset_t keys{};
  sigemptyset(&keys);
  bool any = false;
  for (const int signal : {SIGQUIT, SIGTSTP}) {
    if (sigismember(&pending, signal) == 1) {
      sigaddset(&keys, signal);
      any = true;
    }
  }
  siginfo_t origin{};
  const timespec now{};
  return any && ::sigtimedwait(&keys, &origin, &now) > 0 && typed_as_a_key(origin.si_signo, origin);
}

// Whether the keys typed so far go as the process ends. A break key that no
// check took (it came with the failure report, after the last check, or
// just now, held by the mask) ends nothing more, but the keys typed before
// it were meant to be cancelled all the same. A quit or stop key that waits
// throws them away as the terminal would have.
bool typed_keys_cancelled_at_the_end() {
  sigset_t pending{};
  if (the_break_flag.raised != 0) {
    return true;
  }
  if (::sigpending(&pending) != 0) {
    return false;
  }
  return (break_key_blocked_at_start == 0 && sigismember(&pending, SIGINT) == 1) ||
         ((saved_settings.c_lflag & NOFLSH) == 0 && quit_or_stop_key_waiting(pending));
}

// A break key held back while the report was written comes in now: it
// raises only the flag, which makes end_process() throw the typed keys away.
void let_held_break_key_in(const sigset_t& run_mask) {
  if (sigismember(&run_mask, SIGINT) == 0) {
    const sigset_t set = only(SIGINT);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  }
}

}  // namespace

void send_all(int fd, const char* bytes, std::size_t length) {
  write_all(fd, bytes, length, on_interrupted_call);
}

void send_to_screen(int fd, const char* bytes, std::size_t length) {
  if (settings_left_alone) {
    break_key_shown_at_write_start = terminal_shows_break_key() ? 1 : 0;
  }
  screen_write_under_way = 1;
  write_all(fd, bytes, length, on_interrupted_screen_write);
  screen_write_under_way = 0;
}

void write_standard_output(const char* bytes, std::size_t length) {
  send_all(STDOUT_FILENO, bytes, length);
}

void end_process_with_output(int status, const char* bytes, std::size_t length) {
  // Once its first byte is written, the output is the run's answer: no
  // signal may change the status after it. So every signal is held from
  // then on, and the wait for room comes first.
  const SignalsHeld held(all_signals());
  wait_until_writable(STDOUT_FILENO, held.before());
  // If it cannot be written, the exit status still says it.
  write_standard_output(bytes, length);
  let_held_break_key_in(held.before());
  end_process(status);
}

void end_process(int status) {
  sigset_t all{};
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, nullptr);
  // The settings go back first: a break key typed from then on finds the
  // terminal's own answer, which throws the typed keys away unless the
  // user's settings keep them; one typed before was the run's to answer.
  const bool changed = settings_changed != 0;
  restore_terminal_settings();
  if (changed && typed_keys_cancelled_at_the_end() && in_foreground()) {
    ::tcflush(terminal_fd, TCIFLUSH);
  }
  ::_exit(status);
}
