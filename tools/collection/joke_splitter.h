#pragma once

#include <string>
#include <string_view>
#include <vector>

// One joke: its lines, without line ends.
using Joke = std::vector<std::string>;

// Splits a text with LF line ends (as clean_text leaves it) into jokes. A
// text with a line holding only "%" is read as a fortune file (jokes between
// such lines); any other text has one joke per paragraph (jokes between
// blank lines). Blank lines around a joke and trailing blanks on its lines
// are dropped.
std::vector<Joke> split_jokes(std::string_view text);
