// Composition by libunistring.

#include <uninorm.h>

#include <cstdlib>

#include "host/text_composition.h"

void compose_text(std::string& text) {
  std::size_t length = 0;
  std::uint8_t* composed =
      u8_normalize(UNINORM_NFC, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                   nullptr, &length);
  // On failure, such as invalid UTF-8, the text stays as it was; otherwise the library's malloc'd
  // buffer is copied and freed here.
  if (composed == nullptr) {
    return;
  }
  text.assign(reinterpret_cast<const char*>(composed), length);
  std::free(composed);
}
