// Preloaded into runs by one test: just as the run starts to wait for
// standard output to take the failure report, with every signal held, the
// break key comes, and standard output becomes a full pipe that nobody
// reads, so that only a signal can end the wait. Whichever call the run
// waits in (Linux's or POSIX's), the break key is already waiting when the
// call begins.

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include "next_symbol.h"

namespace {

// Its reading end stays open, unread, so that a write waits rather than
// fails.
void fill_standard_output() {
  int ends[2];
  if (::pipe(ends) != 0) {
    return;
  }
  ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
  const char block[4096] = {};
  while (::write(ends[1], block, sizeof block) > 0) {
  }
  ::fcntl(ends[1], F_SETFL, 0);
  ::dup2(ends[1], STDOUT_FILENO);
  ::close(ends[1]);
}

void before_the_wait() {
  static bool done = false;
  if (!done) {
    done = true;
    fill_standard_output();
    std::raise(SIGINT);
  }
}

bool waits_for_standard_output(const pollfd* descriptors, nfds_t count) {
  return count == 1 && descriptors[0].fd == STDOUT_FILENO && (descriptors[0].events & POLLOUT) != 0;
}

}  // namespace

extern "C" int ppoll(pollfd* descriptors, nfds_t count, const timespec* timeout,
                     const sigset_t* mask) {
  using Real = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);
  static const auto real = next_symbol<Real>("ppoll");
  if (waits_for_standard_output(descriptors, count)) {
    before_the_wait();
  }
  return real(descriptors, count, timeout, mask);
}

extern "C" int pselect(int count, fd_set* readable, fd_set* writable, fd_set* failed,
                       const timespec* timeout, const sigset_t* mask) {
  using Real = int (*)(int, fd_set*, fd_set*, fd_set*, const timespec*, const sigset_t*);
  static const auto real = next_symbol<Real>("pselect");
  if (writable != nullptr && FD_ISSET(STDOUT_FILENO, writable)) {
    before_the_wait();
  }
  return real(count, readable, writable, failed, timeout, mask);
}

// A wait that sets the mask apart, as a run might: a wait with no time limit.
extern "C" int poll(pollfd* descriptors, nfds_t count, int timeout) {
  using Real = int (*)(pollfd*, nfds_t, int);
  static const auto real = next_symbol<Real>("poll");
  if (timeout != 0 && waits_for_standard_output(descriptors, count)) {
    before_the_wait();
  }
  return real(descriptors, count, timeout);
}
