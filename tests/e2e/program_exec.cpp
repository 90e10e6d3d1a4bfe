/*
 * Turns a forked child into the program under test. The steps run in a fixed order: copy the
 * program if it must run unprivileged, bind the folder read-only, redirect the standard streams,
 * then hand over the limits, command and environment for the exec. A step that is refused ends the
 * child, so a half-prepared run does not reach the program.
 */
#include "program_exec.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "child_setup.h"
#include "programs_under_test.h"

namespace {

// Binds the folder read-only where only this process sees it.
void make_read_only(const std::string& folder) {
  // The order matters: a mount namespace of its own first, then private propagation so that
  // nothing below spreads back to the machine, then the bind. Read-only takes a second mount call,
  // because a plain bind ignores that flag. A refusal exits with SETUP_REFUSED, which a test can
  // tell from the program's own failure.
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    ::_exit(SETUP_REFUSED);
  }
}

void redirect_streams(const TerminalSetup& terminal) {
  if (!terminal.stdout_file.empty()) {
    const int out = ::open(terminal.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) {
      child_fails("stdout");
    }
    ::close(out);
  }
  // The pipes' other ends are closed with the rest before the exec: input
  // at its end, output going nowhere, as the program needs neither.
  int pipe_ends[2] = {-1, -1};
  if ((terminal.stdin_pipe || terminal.stdout_pipe) && ::pipe(pipe_ends) != 0) {
    child_fails("pipe");
  }
  if (terminal.stdin_pipe) {
    ::dup2(pipe_ends[0], STDIN_FILENO);
  }
  // Comes after the file redirection, so with both asked for the pipe wins and stdout_file stays
  // empty.
  if (terminal.stdout_pipe) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
  }
}

// NAME=value for each variable that is set.
void add(std::vector<std::string>& environment, const char* name, const std::string& value) {
  if (!value.empty()) {
    environment.push_back(std::string(name) + "=" + value);
  }
}

// Built from nothing, not from the harness's own environment, so the machine's locale or terminal
// type does not leak into a run. Empty values are left out altogether: term "" gives no TERM, not
// "TERM=".
std::vector<std::string> environment_of(const Environment& asked) {
  std::vector<std::string> environment = asked.preload_variables;
  add(environment, "TZ", asked.time_zone);
  add(environment, "PATH", "/usr/bin:/bin");
  add(environment, "TERM", asked.term);
  add(environment, "TERMINFO", asked.terminfo);
  add(environment, "LC_ALL", asked.locale);
  add(environment, "LANG", asked.lang);
  add(environment, "LOCPATH", asked.locale_path);
  std::string preload = asked.preload;
  if (!asked.fake_time.empty()) {
    // The test's own library stays first and the clock's follows after a colon; without one there
    // is no leading colon.
    preload += (preload.empty() ? "" : ":") + faketime_library();
    add(environment, "FAKETIME", asked.fake_time);
    // Keeps the monotonic clock real, so timeouts and waits measure true time under a faked date.
    add(environment, "FAKETIME_DONT_FAKE_MONOTONIC", "1");
  }
  for (std::string& variable : preload_variables(preload)) {
    environment.push_back(std::move(variable));
  }
  return environment;
}

std::vector<std::string> command_of(const Launcher& launcher, const std::string& program) {
  // A command replaces the wrapper as well as the program; a wrapper {"valgrind", "-q"} only gets
  // the program's path appended.
  if (!launcher.command.empty()) {
    return launcher.command;
  }
  std::vector<std::string> command = launcher.wrapper;
  command.push_back(program);
  return command;
}

}  // namespace

void exec_program(const TempDir& dir, const RunOptions& options) {
  // Copied while still privileged: the build tree may be closed to others.
  const std::string program =
      options.limits.unprivileged ? runnable_copy(dir, JOKES_PROGRAM) : std::string(JOKES_PROGRAM);
  if (options.limits.read_only_folder) {
    make_read_only(dir.path());
  }
  // After the read-only bind, so a stdout_file under that folder could not be opened for writing.
  redirect_streams(options.terminal);
  exec_in_folder(dir,
                 ChildSetup{.unprivileged = options.limits.unprivileged,
                            .core_files = options.limits.core_files,
                            .open_file_limit = options.limits.open_files,
                            .file_size_limit = options.limits.file_size,
                            .closed_descriptors = options.launcher.closed_descriptors,
                            .ignored_signals = options.launcher.ignored_signals,
                            .blocked_signals = options.launcher.blocked_signals},
                 command_of(options.launcher, program), environment_of(options.environment));
}

void exec_without_terminal(const TempDir& dir, const RunOptions& options, int out) {
  ::setsid();
  // Opened for both directions, as it serves as input and, when out is -1, as output too.
  // exec_program may still redirect either stream afterwards.
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, STDIN_FILENO);
  ::dup2(out < 0 ? null : out, STDOUT_FILENO);
  exec_program(dir, options);
}
