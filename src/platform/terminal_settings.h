#pragma once

// Puts back the terminal settings the run changed, if it changed any. Safe to
// call from a signal handler and more than once.
void restore_terminal_settings();

// When the terminal did not answer the cursor query in time, waits a little
// longer for the answer and discards it, with whatever else arrives meanwhile.
// A slow terminal (a remote one, say) would otherwise hand its answer to the
// shell after the run, where it shows as typed text.
void take_late_cursor_report();
