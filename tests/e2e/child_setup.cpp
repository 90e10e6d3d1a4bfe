#include "child_setup.h"

#include <grp.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr uid_t NOBODY = 65534;

void set_limit(int resource, long value) {
  const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  if (::setrlimit(resource, &limit) != 0) {
    child_fails("setrlimit");
  }
}

std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> result;
  for (std::string& word : words) {
    result.push_back(word.data());
  }
  result.push_back(nullptr);
  return result;
}

// A test runner started in the background of a shell without job control
// ignores SIGINT and SIGQUIT, and the program would inherit that.
void set_signal_dispositions(const std::vector<int>& ignored, const std::vector<int>& blocked) {
  for (int signal = 1; signal < NSIG; ++signal) {
    ::signal(signal, SIG_DFL);
  }
  for (const int signal : ignored) {
    ::signal(signal, SIG_IGN);
  }
  sigset_t mask{};
  sigemptyset(&mask);
  for (const int signal : blocked) {
    sigaddset(&mask, signal);
  }
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  for (const int signal : blocked) {
    ::raise(signal);
  }
}

}  // namespace

std::vector<std::string> preload_variables(const std::string& libraries) {
  if (libraries.empty()) {
    return {};
  }
  // A sanitizer build wants its runtime loaded first; the preloaded
  // libraries come first instead, which is harmless here.
  return {"LD_PRELOAD=" + libraries, "ASAN_OPTIONS=verify_asan_link_order=0"};
}

std::string read_to_end(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

void child_fails(const char* what) {
  const std::string text = std::string("harness: ") + what + ": " + std::strerror(errno) + "\n";
  // The child has no other way to tell: a failed write leaves the status.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
  ::_exit(127);
}

void exec_in_folder(const TempDir& dir, const ChildSetup& setup, std::vector<std::string> command,
                    std::vector<std::string> environment) {
  if (::chdir(dir.path().c_str()) != 0) {
    child_fails("chdir");
  }
  // Only the standard streams go to the program: descriptors the test runner
  // left open would take the places a descriptor limit counts.
  ::close_range(3, ~0U, 0);
  // No core files in the test's folder from the signals that dump one.
  if (!setup.core_files) {
    set_limit(RLIMIT_CORE, 0);
  } else {
    set_limit(RLIMIT_CORE, static_cast<long>(RLIM_INFINITY));
  }
  if (setup.open_file_limit) {
    set_limit(RLIMIT_NOFILE, *setup.open_file_limit);
  }
  if (setup.file_size_limit) {
    set_limit(RLIMIT_FSIZE, *setup.file_size_limit);
  }
  if (setup.address_space_limit) {
    set_limit(RLIMIT_AS, *setup.address_space_limit);
  }
  if (setup.unprivileged && ::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
       ::setresuid(NOBODY, NOBODY, NOBODY) != 0)) {
    child_fails("drop privileges");
  }
  set_signal_dispositions(setup.ignored_signals, setup.blocked_signals);
  std::vector<char*> argv = pointers(command);
  for (const int descriptor : setup.closed_descriptors) {
    ::close(descriptor);
  }
  if (environment.empty()) {
    ::execv(argv[0], argv.data());
  } else {
    std::vector<char*> envp = pointers(environment);
    ::execve(argv[0], argv.data(), envp.data());
  }
  child_fails("exec");
}
