#pragma once

#include <cstddef>
#include <string>
#include <vector>

// UTF-8 text in code page 866, as the joke file holds it.
std::string cp866(const std::string& utf8);

// A realistic collection: the demo jokes, numbered, CR LF, repeated until it
// holds at least size bytes.
std::string demo_collection(std::size_t size);

// The lines before + number + after for each number from first to last, each
// ending in CR LF: "line 2\r\nline 3\r\n" for (2, 3).
std::string crlf_lines(int first, int last, const std::string& before = "line ",
                       const std::string& after = "");

// "1. first", then "line 2" to "line 20", CR LF each: exactly one excerpt's
// worth.
std::string twenty_lines();

// count CRs alone: each one a line of the excerpt that draws nothing more,
// as the cursor goes back to the row's start without leaving it.
std::string lone_crs(int count);

// "1. first", then 20 lone CRs: an excerpt that draws one short row, for the
// tests about what is around the run rather than the excerpt's twenty rows.
std::string one_line_excerpt();
