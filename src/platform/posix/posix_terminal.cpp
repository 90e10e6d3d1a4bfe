#include "platform/posix/posix_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/posix/host_charset.h"
#include "platform/posix/process_lifetime.h"

namespace {

// A terminal that says it takes no control sequences: TERM is "dumb", or not
// set at all.
bool is_dumb_terminal() {
  const char* term = std::getenv("TERM");
  return term == nullptr || term[0] == '\0' || std::strcmp(term, "dumb") == 0;
}

}  // namespace

void PosixTerminal::take_over() {
  glyphs_ = &host_glyphs();
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return;  // no controlling terminal: standard output, 80 columns
  }
  fd_ = fd;
  kind_ = is_dumb_terminal() ? ConsoleKind::plain_terminal : ConsoleKind::screen;
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0) {
    width_ = size.ws_col;
  }
  take_terminal(fd);
}

void PosixTerminal::send(const char* bytes, std::size_t length) {
  take_terminal_again();
  send_all(fd_, bytes, length);
}

void PosixTerminal::discard_input() {
  discard_typed_keys();
}
