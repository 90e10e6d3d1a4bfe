#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The host's own look-alikes in code page 866 for characters the code page
// lacks: the C library's transliteration where it has one (glibc's
// //TRANSLIT), else the character's decomposition without its accents
// (posix/transliteration.cpp); the Windows API's conversion
// (windows/transliteration.cpp).
class HostTransliteration {
 public:
  HostTransliteration();
  ~HostTransliteration();
  HostTransliteration(const HostTransliteration&) = delete;
  HostTransliteration& operator=(const HostTransliteration&) = delete;
  HostTransliteration(HostTransliteration&&) = delete;
  HostTransliteration& operator=(HostTransliteration&&) = delete;

  // The code page 866 bytes that stand for one character, given as its
  // UTF-8 bytes; none where the host has no look-alike.
  std::optional<std::string> look_alike(std::string_view utf8) const;

 private:
  struct Converter;
  std::unique_ptr<Converter> converter_;
};

// Whether what a host's conversion gave may stand for a character: not its
// own '?' for "none", and nothing that would act on a screen.
inline bool usable_look_alike(std::string_view bytes) {
  if (bytes == "?") {
    return false;
  }
  for (const char c : bytes) {
    const auto value = static_cast<unsigned char>(c);
    if (value < 0x20 || value == 0x7F) {
      return false;
    }
  }
  return true;
}
