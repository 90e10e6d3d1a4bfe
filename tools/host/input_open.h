#pragma once

#include <string>

// The host's way to open an input as bytes, without line ends or an end
// byte taken out of them (posix/input_open.cpp, windows/input_open.cpp).

// The named file open for reading; -1, with errno set, if it cannot be
// (EISDIR for a folder).
int open_input(const std::string& name);

// Standard input, read as bytes.
int open_standard_input();
