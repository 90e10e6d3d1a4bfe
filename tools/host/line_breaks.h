#pragma once

#include <string>
#include <string_view>

// Where a row may end inside one line of code page 866 text: breaks[i] is 1
// where a row may start at line[i] (after a blank, after a hyphen or a slash
// within a word, by the Unicode line breaking rules where the host has them),
// 0 elsewhere. breaks gets line.size() flags; breaks[0] is always 0. Each
// host defines it: by libunistring where there is one, after blanks, hyphens
// and slashes where there is not.
void find_line_breaks(std::string_view line, std::string& breaks);
