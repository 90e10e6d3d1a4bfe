#pragma once

#include <string_view>

// What a collection is made of, for every part of the tool that writes or
// reads one: rows of code page 866 text, each ended by ROW_END, the jokes
// numbered (format/joke_starts.h says where a number starts a joke).

// The end of every row of a collection, as the program draws it.
inline constexpr std::string_view ROW_END = "\r\n";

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
