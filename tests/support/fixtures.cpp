/*
 * Builds joke-file contents for tests, either through the real encoder and collection pipeline or
 * by joining short strings directly.
 */
#include "fixtures.h"

#include <fstream>
#include <sstream>

#include "collection/pipeline.h"

#ifndef JOKES_SOURCE_DIR
#error "JOKES_SOURCE_DIR must name the source tree"
#endif

std::string cp866(const std::string& utf8) {
  std::string out;
  Cp866Encoder{}.encode(utf8, out);
  return out;
}

std::string demo_collection(std::size_t size) {
  std::ifstream in(JOKES_SOURCE_DIR "/demo/jokes.txt");
  std::stringstream text;
  text << in.rdbuf();
  // Width 0 sets no row limit; size is the least number of bytes to repeat the jokes to.
  return make_collection({{.text = text.str()}}, Cp866Encoder{}, {0, size}).bytes;
}

std::string crlf_lines(int first, int last, const std::string& before, const std::string& after) {
  std::string text;
  // A first above last gives an empty string.
  for (int number = first; number <= last; ++number) {
    text += before + std::to_string(number) + after + "\r\n";
  }
  return text;
}

std::string twenty_lines() {
  return "1. first\r\n" + crlf_lines(2, 20);
}

std::string lone_crs(int count) {
  return std::string(static_cast<std::size_t>(count), '\r');
}

std::string one_line_excerpt() {
  return "1. first" + lone_crs(20);
}
