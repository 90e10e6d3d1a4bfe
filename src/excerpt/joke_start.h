#pragma once

#include "byte_string.h"
#include "excerpt/joke_reader.h"
#include "stop.h"

// Reads forward to the first run of digits followed by "." and collects the
// digits and that "." into number. Nothing is drawn.
Stop find_joke_start(JokeReader& reader, ByteString& number);
