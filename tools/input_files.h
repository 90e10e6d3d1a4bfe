#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "collection/decode.h"
#include "collection/input.h"

// Each input's text as UTF-8 and its kind, one per name ("-": standard input), in
// their order, read as decode_input says. False, after saying why
// on standard error, for an input that cannot be read, is not text (a NUL
// byte: a fortune index, say), is not in its set, or passes the limit with
// those before it; a regular file's size is known before it is read.
bool read_inputs(const std::vector<std::string>& names, const Reading& reading,
                 std::vector<Input>& inputs);
