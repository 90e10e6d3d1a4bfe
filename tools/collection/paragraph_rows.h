#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where a paragraph's rows stand: the width they may take, the columns its
// first row already holds (a joke's number), and what every row after the
// first starts with (the paragraph's indent), shorter than the width.
struct RowShape {
  std::size_t width = 0;
  std::size_t first_used = 0;
  std::string_view indent;
};

// Appends one paragraph (code page 866, one line: the lines it was made of
// joined) as rows of at most shape.width columns (a byte a column), each
// ended by CR LF, broken where breaks allows (breaks[i] is 1 where a row may
// start at text[i], as wrap finds them; trimmed here with text). The breaks are chosen over the
// whole paragraph, not row by row: as few rows of one word as it allows (a last row of one word,
// say), then the least raggedness (the square of each row's room left, the last row's free), then
// the fewest rows; so a paragraph that fits one row stays one. Only a row's reach is looked at from
// each break. A word wider than a row starts a row of its own and is split; a first word too wide
// for the first row's room but not for a row leaves the number alone on its row.
void set_paragraph(std::string_view text, const RowShape& shape, std::string& breaks,
                   std::string& out);
