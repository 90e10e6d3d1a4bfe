// pty-host: runs a command on a fresh 80x25 pseudo-terminal, answers its
// cursor position query as a terminal would, throws the output away and
// exits with the command's status. The benchmark starts every measured run
// through it, so both programs see a real terminal.

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr char QUERY[] = "\x1b[6n";
constexpr char ANSWER[] = "\x1b[1;1R";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pty-host COMMAND [ARG]...\n");
    return 2;
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    return 2;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    ::login_tty(slave);
    ::execvp(argv[1], argv + 1);
    std::perror("exec");
    ::_exit(127);
  }
  ::close(slave);
  char buffer[16384];
  std::size_t matched = 0;  // bytes of QUERY seen so far, across reads
  for (;;) {
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) {
      break;
    }
    for (ssize_t i = 0; i < got; ++i) {
      matched = buffer[i] == QUERY[matched] ? matched + 1 : (buffer[i] == QUERY[0] ? 1 : 0);
      if (matched == sizeof QUERY - 1) {
        ::write(master, ANSWER, sizeof ANSWER - 1);
        matched = 0;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
