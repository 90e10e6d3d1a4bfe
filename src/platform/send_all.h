#pragma once

#include <cstddef>

// Writes all of the bytes to fd, across partial writes. Output that cannot be
// written (the screen or the pipe is gone) is dropped: there is nowhere left
// to report it.
void send_all(int fd, const char* bytes, std::size_t length);
