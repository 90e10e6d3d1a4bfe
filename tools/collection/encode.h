#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/transliteration.h"

// UTF-8 text to code page 866 bytes. A character the code page lacks gets
// the nearest look-alike: one of our own table (© as (C), € as EUR, ґ as г,
// • as ∙, « » as "), the same on every host, else the host's
// transliteration (é as e, … as ...). What has no look-alike, and any byte
// that is not valid UTF-8, becomes '?' and is counted.
class Cp866Encoder {
 public:
  Cp866Encoder();
  Cp866Encoder(const Cp866Encoder&) = delete;
  Cp866Encoder& operator=(const Cp866Encoder&) = delete;
  Cp866Encoder(Cp866Encoder&&) = delete;
  Cp866Encoder& operator=(Cp866Encoder&&) = delete;

  // Appends the encoding of text to out; returns how many characters were
  // replaced by '?'.
  std::size_t encode(std::string_view text, std::string& out) const;

  // Appends a joke given as UTF-8 lines between LFs as code page 866 lines,
  // each without its trailing blanks and ending with LF; returns how many
  // characters were replaced by '?'.
  std::size_t encode_joke(std::string_view joke, std::string& out) const;

 private:
  // The look-alike of a character the code page lacks, "?" for none.
  const std::string& look_alike(std::uint32_t code, std::string_view utf8) const;

  // Code points 0x80..0x25FF that the upper half holds; 0 where it holds none.
  std::uint8_t upper_half_[0x2600];
  HostTransliteration host_;
  // Look-alikes found so far: each character asks the host once.
  mutable std::unordered_map<std::uint32_t, std::string> found_;
};
