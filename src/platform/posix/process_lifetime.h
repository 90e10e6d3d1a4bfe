#pragma once

#include <cerrno>
#include <cstddef>

#include "check_location.h"
#include "platform/break_flag.h"
#include "platform/failure_code.h"
#include "platform/process_end.h"

// The process's life from start to exit, in one place: the standard
// descriptors, the signal handlers and the break flag, the terminal settings
// changed for the run and put back, the failure report's write and every way
// the process ends. Every exit, every signal whose default ends the process
// and every job-control stop passes through here, so the terminal is always
// left as it was found.

// Makes sure descriptors 0, 1 and 2 are open, so that no file the run opens
// can take their place and receive the screen or the failure report. A
// closed one gets /dev/null. Call before anything else is opened.
void guard_standard_descriptors();

// The break key (SIGINT) only raises the flag and interrupts a blocked call;
// SIGTERM and SIGHUP end the run at once with status 255; every other signal
// whose default ends the process ends it that way (but never with a core
// file), after the terminal is put back; a job-control stop puts the terminal
// back first and takes it again when the run is continued in the
// foreground. A signal ignored when the run started stays ignored. SIGPIPE
// and SIGXFSZ are ignored, so that a closed pipe or a file-size limit becomes
// a failed write.
void install_signal_handlers();

// Between these, a signal that would end the run from outside, or stop it,
// waits until release_endings(), where it takes effect: the log, once cut,
// is always written and closed before the run can end, and no other run
// waits for its lock on a stopped one. The mask from before is put back, so
// a signal the launcher blocked stays blocked.
void hold_endings();
void release_endings();

// The process's one break flag.
BreakFlag& break_flag();

// Turns echo off on the terminal fd for the run, so that keys typed meanwhile
// stay queued for the shell instead of showing inside the joke, and keeps the
// queues from being flushed by the break key. A run in the background leaves
// the terminal to the foreground, and so does a run that is no longer in the
// foreground when it ends: the shell has the terminal then. A run whose
// standard input or output is a pipe leaves the settings to the other
// programs of its pipeline.
void set_up_terminal(int fd);

// Before a flush: a run brought back to the foreground without being
// continued (a shell's fg of a job it had continued in the background) takes
// its settings again. Costs nothing while they are in effect.
void set_up_terminal_again();

// Drops the keys typed so far, as the terminal's own break key would have
// done but for the run's settings; a run that did not change them leaves
// that to the terminal.
void discard_typed_keys();

// A system call that a signal interrupted. If the break key caused it, the
// run ends at once with status 255 and the keys typed so far dropped (the
// stuck call is how the user gets out); otherwise the caller simply repeats
// the call. Call only when errno is EINTR.
void on_interrupted_call();

// Makes a system call, repeating it when a signal other than the break key
// interrupted it; returns its result.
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

// The failure report, end_run() and end_process() (here: the terminal put
// back, every signal blocked first, safe in a signal handler; no signal
// changes the status once the report's first byte is written) are declared
// in platform/process_end.h.
