#pragma once

#include <cstddef>
#include <string>

// The host's way to open and read an input as bytes, without line ends or
// an end byte taken out of them (posix/input_open.cpp,
// windows/input_open.cpp; what is known of it before, input_shape.h).

// The named file open for reading; -1, with errno set, if it cannot be
// (EISDIR for a folder).
int open_input(const std::string& name);

// Standard input, read as bytes.
int open_standard_input();

// Reads up to size bytes of the input into `into`: how many were read, 0 at
// its end, -1 with errno set; a read that a signal interrupts is tried again.
std::ptrdiff_t read_input_bytes(int fd, char* into, std::size_t size);

// Closes an input that open_input opened.
void close_input(int fd);

// Whether standard error is a terminal, where reading a large input shows
// its progress.
bool progress_shows();
