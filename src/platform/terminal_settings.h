#pragma once

// Puts back the terminal settings the run changed, if it changed any. Safe to
// call from a signal handler and more than once.
void restore_terminal_settings();
