#pragma once

// Every way out of a run passes through one of these: the terminal gets back
// the settings it had, then the process ends with the status.

// The end of a run: a cursor report that the terminal has not sent yet is
// waited for (a short, bounded time) and taken in, so that it cannot reach
// the shell as typed text.
[[noreturn]] void end_process(int status);

// At once, for a signal or the break key in a stuck call: only the settings
// are put back. Safe in a signal handler.
[[noreturn]] void end_process_now(int status);
