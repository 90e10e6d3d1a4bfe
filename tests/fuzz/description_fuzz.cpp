// Arbitrary bytes as a compiled terminal description: the reader stays
// inside them whatever the header claims, and calls a terminal ANSI only
// where a CSI is there to be found.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/posix/terminal_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (read_description(data, size) != Description::ANSI) {
    return 0;
  }
  const std::uint8_t* const end = data + size;
  const std::uint8_t csi[] = {0x1b, '['};
  if (std::find(data, end, 0x9b) == end && std::search(data, end, csi, csi + 2) == end) {
    std::abort();
  }
  return 0;
}
