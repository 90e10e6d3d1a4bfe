#pragma once

#include <functional>
#include <string_view>

// One joke: its lines with LF between them, a part of the text it came from.
using Joke = std::string_view;

// Splits one input's text, with LF line ends (as clean_text leaves it), into
// jokes and hands each to take, in order. A collection (see is_collection,
// collection/format/collection_format.h)
// has a joke wherever a number (any: old ones skip or restart) starts a line
// after an empty one, the
// number taken off. A text with a line holding only "%" is read as a fortune
// file (jokes between such lines); any other text has one joke per paragraph
// (jokes between blank lines). The last joke ends at the text's end. Blank
// lines around a joke are dropped (a line of blanks is blank); trailing
// blanks are the taker's.
void split_jokes(std::string_view text, bool collection, const std::function<void(Joke)>& take);
