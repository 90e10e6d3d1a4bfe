// Composition by the Windows API: UTF-8 to UTF-16, composed, and back.

#include <windows.h>

#include <climits>

#include "host/text_composition.h"

namespace {

// Called twice: first with no buffer to count the UTF-16 units, then to fill a string of that
// size. Empty if the count fails.
std::wstring wide_of(const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(units > 0 ? static_cast<std::size_t>(units) : 0, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), units);
  return wide;
}

}  // namespace

void compose_text(std::string& text) {
  // The API refuses a length of zero, and the bound keeps the casts of sizes to int in range.
  if (text.empty() || text.size() > INT_MAX / 4) {
    return;
  }
  const std::wstring wide = wide_of(text);
  const int units = static_cast<int>(wide.size());
  // The size asked for is an estimate: a second call gets what it needs.
  int room = NormalizeString(NormalizationC, wide.data(), units, nullptr, 0);
  std::wstring composed;
  for (int attempt = 0; attempt < 2 && room > 0; ++attempt) {
    composed.assign(static_cast<std::size_t>(room), L'\0');
    const int length = NormalizeString(NormalizationC, wide.data(), units, composed.data(), room);
    if (length > 0) {
      // The room was an estimate, so the unused tail goes: И and U+0306 are two units in, one out.
      composed.resize(static_cast<std::size_t>(length));
      const int bytes =
          WideCharToMultiByte(CP_UTF8, 0, composed.data(), length, nullptr, 0, nullptr, nullptr);
      // First change to text: each return before this leaves it as it was.
      text.assign(static_cast<std::size_t>(bytes), '\0');
      WideCharToMultiByte(CP_UTF8, 0, composed.data(), length, text.data(), bytes, nullptr,
                          nullptr);
      return;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      return;
    }
    // Too small a buffer gives the new estimate negated: -12 asks for 12 units.
    room = -length;
  }
}
