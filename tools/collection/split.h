#pragma once

#include <functional>
#include <string_view>

// One joke: its lines with LF between them, a part of the text it came from.
using Joke = std::string_view;

// The byte that ended a text file under DOS, left at the end of many old
// files (one or more of it).
constexpr char DOS_END_MARK = '\x1A';

// The bytes without the DOS end marks that end them.
std::string_view without_end_mark(std::string_view bytes);

// Whether one input's bytes are a collection as this tool writes it: jokes
// numbered from "1. " (or "1." alone on the first row, or before its text
// as old hand-typed ones have it), every line ended by CR LF. An empty line
// at the end is not needed, nor a last line end, so that an old file cut
// short or ended by DOS end marks still counts. Such a file (an old
// collection, say) is read as its jokes, to be numbered anew.
bool is_collection(std::string_view bytes);

// Splits one input's text, with LF line ends (as clean_text leaves it), into
// jokes and hands each to take, in order. A collection (see is_collection)
// has a joke wherever a number (any: old ones skip or restart) starts a line
// after an empty one, the
// number taken off. A text with a line holding only "%" is read as a fortune
// file (jokes between such lines); any other text has one joke per paragraph
// (jokes between blank lines). The last joke ends at the text's end. Blank
// lines around a joke are dropped (a line of blanks is blank); trailing
// blanks are the taker's.
void split_jokes(std::string_view text, bool collection, const std::function<void(Joke)>& take);
