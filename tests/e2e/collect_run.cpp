/*
 * Starts a program in a test's folder with its standard output and error going into pipes, and
 * gathers what it wrote and how it ended. start_collect forks; the child sets up its descriptors,
 * command line, environment and limits and turns into the program, while the parent keeps the read
 * ends. wait_for_collect empties both pipes before it reaps the child, and run_collect joins the
 * two steps.
 */
#include "collect_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "child_setup.h"
#include "programs_under_test.h"

namespace {

std::string drain(int fd) {
  std::string text = read_to_end(fd);
  ::close(fd);
  return text;
}

// The test's own environment with the options' additions; empty (the test's
// own, as it is) without any.
std::vector<std::string> environment_of(const CollectOptions& options) {
  if (options.preload.empty() && options.environment.empty()) {
    return {};
  }
  // The options' own setting of a variable takes its place: the C library
  // reads the first.
  const auto set_by_options = [&options](const std::string& variable) {
    // The "=" stays in the name, so an added "HOME=/x" displaces "HOME=/root" but not
    // "HOMEPAGE=y".
    const std::string name = variable.substr(0, variable.find('=') + 1);
    return std::any_of(options.environment.begin(), options.environment.end(),
                       [&name](const std::string& own) { return own.starts_with(name); });
  };
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!set_by_options(*variable)) {
      environment.emplace_back(*variable);
    }
  }
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());
  std::string libraries;
  for (const std::string& library : options.preload) {
    // Joined with colons: "a.so" and "b.so" give "a.so:b.so".
    libraries += (libraries.empty() ? "" : ":") + library;
  }
  for (std::string& variable : preload_variables(libraries)) {
    environment.push_back(std::move(variable));
  }
  return environment;
}

[[noreturn]] void exec_collect(const TempDir& dir, const CollectOptions& options,
                               const std::string& program) {
  const int input = options.input >= 0 ? options.input : ::open("/dev/null", O_RDONLY);
  ::dup2(input, STDIN_FILENO);
  // The wrapper's words come first, so the program and its arguments become the wrapper's own last
  // arguments; a wrapper ending in "sh" after "-c" and a script sees them as "$@".
  std::vector<std::string> command = options.wrapper;
  command.push_back(program);
  command.insert(command.end(), options.arguments.begin(), options.arguments.end());
  ChildSetup setup{.unprivileged = options.unprivileged};
  if (options.address_space != RLIM_INFINITY) {
    setup.address_space_limit = static_cast<long>(options.address_space);
  }
  if (options.file_size != RLIM_INFINITY) {
    setup.file_size_limit = static_cast<long>(options.file_size);
  }
  exec_in_folder(dir, setup, command, environment_of(options));
}

}  // namespace

CollectRun start_collect(const TempDir& dir, const CollectOptions& options) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) {
    return {};
  }
  const std::string program =
      options.unprivileged ? runnable_copy(dir, JOKES_COLLECT_PROGRAM) : JOKES_COLLECT_PROGRAM;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // Does not return, so the child never goes on into the parent's code below.
    exec_collect(dir, options, program);
  }
  ::close(out[1]);
  ::close(err[1]);
  // With the parent's write ends closed, its reads can meet the end of file once the child's side
  // closes.
  return {pid, out[0], err[0]};
}

// Good for one call per run: the descriptors are closed and the process is reaped here.
CollectResult wait_for_collect(const CollectRun& run) {
  CollectResult result;
  result.err = drain(run.err);  // small; the tool writes little to either
  result.out = drain(run.out);
  int status = 0;
  ::waitpid(run.pid, &status, 0);
  // Exit code 2 gives status 2 and signal 0; death by SIGKILL gives -1 and 9.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

CollectResult run_collect(const TempDir& dir, const CollectOptions& options) {
  return wait_for_collect(start_collect(dir, options));
}

std::set<std::string> names_in(const TempDir& dir) {
  // A set, so two listings compare equal whatever order readdir gives.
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
