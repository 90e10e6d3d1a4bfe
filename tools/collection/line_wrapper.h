#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The width jokes' screen takes without a break in a word: 80 columns, less
// the one a full line would leave the cursor in, which shows as an empty row.
inline constexpr std::size_t DEFAULT_WRAP_WIDTH = 79;

// Appends one line of code page 866 text (a byte a column; TAB shows as one
// space) to out as rows of at most width columns, each ended by CR LF. Rows
// break at blanks, which go at the break; a word wider than a row is split.
// The first row already holds `used` columns (the joke's number), which must
// be fewer than width. Width 0 keeps the line as it is.
void wrap_line(std::string_view line, std::size_t width, std::size_t used, std::string& out);
