#include <windows.h>

#include "host/transliteration.h"

namespace {

constexpr UINT CODE_PAGE = 866;
constexpr int MOST_UNITS = 32;  // UTF-16 units of one character's decomposition
// The accents a decomposition leaves beside a letter (U+0300 to U+036F),
// but for the overlaid stroke that makes ≠ of =: without it, the opposite.
constexpr wchar_t ACCENTS_FIRST = 0x0300;
constexpr wchar_t ACCENTS_LAST = 0x036F;
constexpr wchar_t NEGATION = 0x0338;

bool is_accent(wchar_t unit) {
  return unit >= ACCENTS_FIRST && unit <= ACCENTS_LAST && unit != NEGATION;
}

// The character's compatibility decomposition without its accents (é as e,
// … as ..., ﬁ as fi), in UTF-16; none if it has no decomposition, or one
// that is only a blank beside an accent (¨, ´: a space would part a word).
// An accent on its own (a stress mark) is nothing, as on Linux.
std::optional<std::wstring> without_accents(std::string_view utf8) {
  wchar_t wide[2];
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                        static_cast<int>(utf8.size()), wide, 2);
  wchar_t decomposed[MOST_UNITS];
  const int length =
      units > 0 ? NormalizeString(NormalizationKD, wide, units, decomposed, MOST_UNITS) : 0;
  if (length <= 0) {
    return std::nullopt;
  }
  std::wstring kept;
  for (int i = 0; i < length; ++i) {
    if (!is_accent(decomposed[i])) {
      kept += decomposed[i];
    }
  }
  const bool accented = kept.size() < static_cast<std::size_t>(length);
  if (accented && !kept.empty() && kept.find_first_not_of(L' ') == std::wstring::npos) {
    return std::nullopt;
  }
  return kept;
}

}  // namespace

// Nothing to hold: the system's tables need no opening.
struct HostTransliteration::Converter {};

HostTransliteration::HostTransliteration() = default;

HostTransliteration::~HostTransliteration() = default;

// Windows' best-fit mapping is left out: it gives one character for one,
// some of them wrong (… as ':', • as a bell, → as a control byte), and its
// tables differ from one Windows to another. Only exact mappings count.
std::optional<std::string> HostTransliteration::look_alike(std::string_view utf8) const {
  const std::optional<std::wstring> plain = without_accents(utf8);
  if (!plain) {
    return std::nullopt;
  }
  if (plain->empty()) {
    return "";
  }
  char out[MOST_UNITS * 2];
  BOOL defaulted = FALSE;
  const int size =
      WideCharToMultiByte(CODE_PAGE, WC_NO_BEST_FIT_CHARS, plain->data(),
                          static_cast<int>(plain->size()), out, sizeof out, "?", &defaulted);
  std::string result(out, static_cast<std::size_t>(size > 0 ? size : 0));
  if (size <= 0 || defaulted || !usable_look_alike(result)) {
    return std::nullopt;
  }
  return result;
}
