#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The width jokes' screen takes without a break in a word: 80 columns, less
// the one a full line would leave the cursor in, which shows as an empty row.
inline constexpr std::size_t DEFAULT_WRAP_WIDTH = 79;

// A line this long was wrapped by whoever wrote it: where it does not end a
// sentence, the next line goes on with it.
inline constexpr std::size_t PROSE_LINE = 60;

// Appends one joke (code page 866 lines, each ended by LF) to out as rows of
// at most width columns (a byte a column; TAB shows as one space), each
// ended by CR LF, broken where find_line_breaks allows. The first row
// already holds `used` columns (the joke's number), fewer than width.
//
// A line too wide starts a paragraph, set as a whole (set_paragraph), that
// goes on in the next line where that continues the sentence: it starts
// with a small letter, or with a dash and then a small letter ("Бог" / "-
// это книга?"), or follows a long line that ends no sentence and no
// attribution ("- М. Сервантес") and is no verse (lines that start with
// capitals, three in a row, the next fitting its row). It goes on past a
// line taken in while that line is long too, or full. An indented line
// continues only at its paragraph's hanging indent (the line's own, or past
// a speaker's "- "), and every row after a paragraph's first carries that
// indent (of a verse line alone, its own and two blanks more). The breaks a
// joke means stay: an empty line, a line indented otherwise (an author
// line, a quote), a speaker's line, and every line that fits, as verse
// does. Only a word wider than a row is split. Width 0 keeps the lines as
// they are.
void wrap_joke(std::string_view joke_lines, std::size_t width, std::size_t used, std::string& out);
