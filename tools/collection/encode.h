#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/transliteration.h"

// What the code page could not hold as it was: characters given a
// look-alike (« as ", — as -), accents left out (a stress mark) and
// characters replaced by '?'.
struct CharacterCounts {
  std::size_t look_alikes = 0;
  std::size_t dropped = 0;
  std::size_t replaced = 0;

  CharacterCounts& operator+=(const CharacterCounts& more) {
    look_alikes += more.look_alikes;
    dropped += more.dropped;
    replaced += more.replaced;
    return *this;
  }
};

// UTF-8 text to code page 866 bytes. A character the code page lacks gets
// the nearest look-alike: one of our own table (© as (C), € as EUR, ґ as г,
// • as ∙, « » as ", ± as +-, Greek by its sounds), the same on every host,
// else the host's transliteration (é as e, … as ...). An accent no letter
// took in (a stress mark) is left out. What has no look-alike, and any byte
// that is not valid UTF-8, becomes '?'. Each is counted.
class Cp866Encoder {
 public:
  Cp866Encoder();
  Cp866Encoder(const Cp866Encoder&) = delete;
  Cp866Encoder& operator=(const Cp866Encoder&) = delete;
  Cp866Encoder(Cp866Encoder&&) = delete;
  Cp866Encoder& operator=(Cp866Encoder&&) = delete;

  // Appends the encoding of text to out; returns what it could not hold.
  CharacterCounts encode(std::string_view text, std::string& out) const;

  // Appends a joke given as UTF-8 lines between LFs as code page 866 lines,
  // each without its trailing blanks and ending with LF; returns what it
  // could not hold.
  CharacterCounts encode_joke(std::string_view joke, std::string& out) const;

 private:
  // The look-alike of a character the code page lacks, "?" for none.
  const std::string& look_alike(std::uint32_t code, std::string_view utf8) const;

  // Code points 0x80..0x25FF that the upper half holds; 0 where it holds none.
  std::uint8_t upper_half_[0x2600];
  HostTransliteration host_;
  // Look-alikes found so far: each character asks the host once.
  mutable std::unordered_map<std::uint32_t, std::string> found_;
};
