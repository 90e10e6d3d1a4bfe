#pragma once

#include <cstddef>
#include <string>
#include <vector>

// UTF-8 text in code page 866, as the joke file holds it.
std::string cp866(const std::string& utf8);

// A realistic collection: the demo jokes, numbered, CR LF, repeated until it
// holds at least size bytes.
std::string demo_collection(std::size_t size);

// "1. first" and 19 more lines, CR LF each: exactly one excerpt's worth.
std::string twenty_lines();
