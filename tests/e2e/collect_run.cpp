#include "collect_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_setup.h"
#include "programs_under_test.h"

namespace {

std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

// The test's own environment with the start's additions; empty (the test's
// own, as it is) without any.
std::vector<std::string> environment_of(const Start& start) {
  if (start.preload.empty() && start.environment.empty()) {
    return {};
  }
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    environment.emplace_back(*variable);
  }
  environment.insert(environment.end(), start.environment.begin(), start.environment.end());
  if (!start.preload.empty()) {
    std::string libraries;
    for (const std::string& library : start.preload) {
      libraries += (libraries.empty() ? "" : ":") + library;
    }
    environment.push_back("LD_PRELOAD=" + libraries);
    // A sanitizer build wants its runtime loaded first; the preloaded
    // libraries come first instead, which is harmless here.
    environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
  }
  return environment;
}

[[noreturn]] void exec_collect(const TempDir& dir, const Start& start, const std::string& program) {
  const int input = start.input >= 0 ? start.input : ::open("/dev/null", O_RDONLY);
  ::dup2(input, STDIN_FILENO);
  std::vector<std::string> command = start.wrapper;
  command.push_back(program);
  command.insert(command.end(), start.arguments.begin(), start.arguments.end());
  ChildSetup setup{.unprivileged = start.unprivileged};
  if (start.address_space != RLIM_INFINITY) {
    setup.address_space_limit = static_cast<long>(start.address_space);
  }
  if (start.file_size != RLIM_INFINITY) {
    setup.file_size_limit = static_cast<long>(start.file_size);
  }
  exec_in_folder(dir, setup, command, environment_of(start));
}

}  // namespace

Child start_collect(const TempDir& dir, const Start& start) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) {
    return {};
  }
  const std::string program =
      start.unprivileged ? runnable_copy(dir, JOKES_COLLECT_PROGRAM) : JOKES_COLLECT_PROGRAM;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    exec_collect(dir, start, program);
  }
  ::close(out[1]);
  ::close(err[1]);
  return {pid, out[0], err[0]};
}

Outcome finish(const Child& child) {
  Outcome outcome;
  outcome.err = drain(child.err);  // small; the tool writes little to either
  outcome.out = drain(child.out);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return outcome;
}

Outcome collect(const TempDir& dir, const Start& start) {
  return finish(start_collect(dir, start));
}

std::set<std::string> entries(const TempDir& dir) {
  std::set<std::string> names;
  DIR* folder = ::opendir(dir.path().c_str());
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.insert(name);
    }
  }
  ::closedir(folder);
  return names;
}
