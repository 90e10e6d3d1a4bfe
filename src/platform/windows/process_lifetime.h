#pragma once

#include <cstddef>

#include "check_location.h"
#include "platform/break_flag.h"
#include "platform/failure_code.h"
#include "platform/process_end.h"

// The process's life from start to exit on Windows, in one place: the
// console's control events and the break flag, the console's settings
// changed for the run and put back, the failure report's write and every way
// the process ends. Nothing else calls SetConsoleCtrlHandler, SetConsoleMode
// or ExitProcess.

// Ctrl-C and Ctrl-Break only raise the flag; they arrive on a thread of
// their own. Closing the console window (or logging off, or shutting down)
// ends the run at once with status 255. Ctrl-C counts even where the
// parent chose to ignore it.
void install_break_handler();

// The process's one break flag.
BreakFlag& break_flag();

// Sets the console (a HANDLE) up for the run and keeps what it had: the text
// is drawn in the colours at the cursor with blinking off (on the console the
// DOS blink bit is the bright background), and the console wraps no line by
// itself, since the console writer wraps at once after the last column.
void set_up_terminal(void* console);

// Writes all of the bytes to standard output. Output that cannot be written
// is dropped: there is nowhere left to report it.
void send_to_standard_output(const char* bytes, std::size_t length);

// The failure report, end_run() and end_process() (here: the console put
// back, safe from the control handler's thread) are declared in
// platform/process_end.h.
