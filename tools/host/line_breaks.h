#pragma once

#include <string>
#include <string_view>

// Where a row may end inside one line of code page 866 text: breaks[i] is 1
// where a row may start at line[i] (after a blank, after a hyphen or a slash
// within a word, by the Unicode line breaking rules where the host has them),
// 0 elsewhere. breaks gets line.size() flags; breaks[0] is always 0. No row
// starts with a sentence dash (one that followed a blank): it would read as
// a speaker's dash, opening a new speaker's line.
void find_line_breaks(std::string_view line, std::string& breaks);
