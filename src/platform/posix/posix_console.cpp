#include "platform/posix/posix_console.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/host_charset.h"
#include "platform/posix/process_lifetime.h"
#include "platform/posix/terminal_description.h"
#include "platform/process_lifetime.h"

void PosixConsole::open() {
  glyphs_ = &host_glyphs();
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return;  // no controlling terminal: standard output, 80 columns
  }
  fd_ = fd;
  kind_ = takes_ansi_sequences(std::getenv("TERM")) ? ConsoleKind::ANSI_TERMINAL
                                                    : ConsoleKind::PLAIN_TERMINAL;
  set_up_terminal(fd);
}

// Asked anew whenever the writer has sent its output, since the user may
// resize the terminal while the run waits: one system call more a run than
// asking once (at the title, and again after the title is sent), none a
// byte. A handler for the resize signal would cost nothing until a resize,
// but would interrupt every blocked call of the run, where an interruption
// is the break key's way out.
int PosixConsole::width() const {
  winsize size{};
  if (kind_ == ConsoleKind::STREAM || ::ioctl(fd_, TIOCGWINSZ, &size) != 0) {
    return 0;
  }
  return size.ws_col;
}

void PosixConsole::send(const char* bytes, std::size_t length) {
  set_up_terminal_again();
  send_to_screen(fd_, bytes, length);
}

void PosixConsole::discard_input() {
  discard_typed_keys();
}
