#pragma once

#include <cerrno>
#include <cstddef>

// The POSIX lifetime's own face: what the POSIX terminal and file system
// ask of the process's lifetime beyond platform/process_lifetime.h. Defined
// beside it in process_lifetime.cpp, with the signal handlers whose state
// these share.

// A system call that a signal interrupted. If the break key caused it, the
// process ends here with status 255 and the keys typed so far dropped (the
// stuck call is how the user gets out); otherwise the caller simply repeats
// the call. Call only when errno is EINTR. Not for the screen's writes: see
// send_to_screen().
void on_interrupted_call();

// Makes a system call, repeating it when a signal other than the break key
// interrupted it; returns its result. The break key ends the process inside
// it (see on_interrupted_call()).
template <typename Call>
auto retry_interrupted(Call call) {
  for (;;) {
    auto result = call();
    if (result != -1 || errno != EINTR) {
      return result;
    }
    on_interrupted_call();
  }
}

// Writes all of the bytes to fd, across partial writes. Output that cannot be
// written (the screen or the pipe is gone) is dropped: there is nowhere left
// to report it.
void send_all(int fd, const char* bytes, std::size_t length);

// The same for the screen (the terminal, or standard output in its place),
// the console writer's flush: the break key does not cut it short, since
// the writer's break check after it draws "^C" below what it sent. A second
// press while the write still cannot go on (the terminal's reader has
// stopped) ends the run there, so a frozen window cannot hold the user. A
// terminal held by Ctrl-S is started again by a typed Ctrl-C itself.
void send_to_screen(int fd, const char* bytes, std::size_t length);

// Between these, a signal that would end the run from outside, or stop it,
// and the break key wait until release_endings(), where they take effect:
// the log, once cut, is always written and closed before the run can end
// (no write or close of it is interrupted, even where the file system
// lets a signal do so), and no other run waits for its lock on a stopped
// one. The mask from before is put back, so
// a signal the launcher blocked stays blocked.
void hold_endings();
void release_endings();

// Before a flush: a run brought back to the foreground without being
// continued (a shell's fg of a job it had continued in the background) sets
// its settings up again. Costs nothing while they are in effect.
void set_up_terminal_again();

// Drops the keys typed so far, as the terminal's own break key would have
// done but for the run's settings; a run that did not change them leaves
// that to the terminal.
void discard_typed_keys();
