#pragma once

#include <cstddef>

#include "platform/break_flag.h"

// The process's life from start to exit, the same on every host; each host
// defines it in its own folder (platform/posix/process_lifetime.cpp,
// platform/windows/process_lifetime.cpp). It holds the handlers of the break
// key and of every other ending, the terminal's settings changed for the run
// and put back, and the ways the process ends. Every exit passes through
// here, so the terminal is always left as it was found. These are
// primitives: what a run ends with (which report, which status) is the
// run's own decision, in run_end.h.

// The terminal whose settings the run changes, as its host knows it.
#ifdef _WIN32
using TerminalHandle = void*;  // the console's HANDLE
#else
using TerminalHandle = int;  // the terminal's file descriptor
#endif

// Call first, before anything is opened. Makes standard input and output
// safe to use (on POSIX a closed one gets /dev/null, so that no file the run
// opens can take its place; where none can be had, the process ends there
// with the error's code), then installs the handlers: the break key only
// raises break_flag(); the session's end (SIGTERM or SIGHUP, the console
// closed) ends the run at once with status 255; on POSIX every other signal
// whose default ends the process ends it that way, without a core file,
// after the terminal is put back, and a job-control stop puts the terminal
// back first and takes it again when the run is continued in the
// foreground. A signal the launcher ignored stays ignored, but for the
// break key on Windows.
void start_process();

// The process's one break flag.
BreakFlag& break_flag();

// Changes the terminal's settings for the run and keeps what it had, to be
// put back whatever ends the run. On POSIX: echo off, so that keys typed
// meanwhile stay queued for the shell instead of showing inside the joke,
// and no flush of the queues by the break key; a run in the background, or
// in a pipeline (whose pager has settings of its own), leaves them alone. On
// Windows: the text in the colours at the cursor with blinking off, and no
// wrap by the console itself, since the console writer wraps at once.
void set_up_terminal(TerminalHandle terminal);

// Writes all of the bytes to standard output. What cannot be written (the
// pipe is gone) is dropped: there is nowhere left to report it.
void write_standard_output(const char* bytes, std::size_t length);

// Ends the process with the status, the terminal's settings put back first.
// Safe in a signal handler and from the console's event thread; once called,
// nothing changes the status.
[[noreturn]] void end_process(int status);

// Writes the bytes to standard output, then ends the process with the
// status, which is settled from the first byte on: no signal or console
// event changes it after that. (On POSIX, while standard output takes no
// bytes yet, the break key and the session's end still end the run with
// 255.)
[[noreturn]] void end_process_with_output(int status, const char* bytes, std::size_t length);
