#pragma once

#include <cstddef>

// Finds a cursor position report (ESC [ row ; column R) in what a terminal sent
// back. Returns the 0-based column, or -1 while no complete report is there.
int parse_cursor_report(const char* bytes, std::size_t length);
