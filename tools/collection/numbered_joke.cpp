/*
 * Writes the number before the joke, so that its measured length tells wrap_joke how much of the
 * first row is taken.
 */
#include "collection/numbered_joke.h"

#include "collection/line_wrapper.h"

void append_numbered(const JokeStore& jokes, std::size_t joke, std::size_t number,
                     std::size_t wrap_width, std::string& out) {
  const std::size_t start = out.size();
  out += std::to_string(number);
  out += ". ";
  wrap_joke(jokes.lines(joke), wrap_width, out.size() - start, out);
  out += "\r\n";
}
