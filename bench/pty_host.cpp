// pty-host: runs a command on a fresh 80x25 pseudo-terminal, throws the
// output away and exits with the command's status. The benchmark starts every measured run
// through it, so that each program meets a real terminal.
//
//   pty-host COMMAND [ARG]...      one run
//   pty-host --times N COMMAND [ARG]... [-- COMMAND [ARG]...]...
//                                  N runs of each command, taking turns so
//                                  that the machine's drift falls on all
//                                  alike; prints for each the median, first
//                                  and third quartile of its wall time in
//                                  microseconds, one line a command: from the
//                                  start of the program on a terminal made
//                                  beforehand to its end

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A terminal exists before a user starts a program on it, so its making is
// not part of a measured run.
struct Terminal {
  int master = -1;
  int slave = -1;
};

Terminal open_terminal() {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  Terminal terminal;
  if (::openpty(&terminal.master, &terminal.slave, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    std::exit(126);
  }
  return terminal;
}

int run_on(const Terminal& terminal, char** command) {
  const int master = terminal.master;
  const int slave = terminal.slave;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    ::login_tty(slave);
    ::execvp(command[0], command);
    std::perror("exec");
    ::_exit(127);
  }
  ::close(slave);
  // Nothing the programs write asks for an answer: the output is read only
  // so that the terminal never fills up.
  char buffer[16384];
  while (::read(master, buffer, sizeof buffer) > 0) {
  }
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int run_once(char** command) {
  return run_on(open_terminal(), command);
}

double run_timed_once(char** command) {
  const Terminal terminal = open_terminal();
  const auto start = std::chrono::steady_clock::now();
  const int status = run_on(terminal, command);
  const auto stop = std::chrono::steady_clock::now();
  if (status != 0) {
    std::fprintf(stderr, "pty-host: %s ended with status %d\n", command[0], status);
    std::exit(status);
  }
  return std::chrono::duration<double, std::micro>(stop - start).count();
}

// commands: argv split at each lone "--", each part ended by a null pointer.
int run_timed(int times, std::vector<char**> commands) {
  std::vector<std::vector<double>> micros(commands.size());
  for (int i = 0; i < times; ++i) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      micros[c].push_back(run_timed_once(commands[c]));
    }
  }
  for (std::vector<double>& runs : micros) {
    std::sort(runs.begin(), runs.end());
    const auto at = [&](double share) {
      return runs[static_cast<std::size_t>(share * static_cast<double>(runs.size() - 1))];
    };
    std::printf("%.0f %.0f %.0f\n", at(0.5), at(0.25), at(0.75));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--times") == 0) {
    const int times = std::atoi(argv[2]);
    std::vector<char**> commands = {argv + 3};
    for (int i = 3; i < argc; ++i) {
      if (std::strcmp(argv[i], "--") == 0) {
        argv[i] = nullptr;
        commands.push_back(argv + i + 1);
      }
    }
    if (times > 0) {
      return run_timed(times, commands);
    }
  }
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: pty-host [--times N] COMMAND [ARG]... [-- COMMAND [ARG]...]...\n");
    return 2;
  }
  return run_once(argv + 1);
}
