#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 text to code page 866 bytes. Typographic punctuation the code page
// lacks becomes its plain form (« » to ", — to -, … to ...); any other
// character it cannot hold, and any byte that is not valid UTF-8, becomes '?'
// and is counted.
class Cp866Encoder {
 public:
  Cp866Encoder();

  // Appends the encoding of text to out; returns how many characters were
  // replaced by '?'.
  std::size_t encode(std::string_view text, std::string& out) const;

 private:
  std::size_t encode_code_point(std::uint32_t code, std::string& out) const;

  // Code points 0x80..0x25FF that the upper half holds; 0 where it holds none.
  std::uint8_t upper_half_[0x2600];
};
