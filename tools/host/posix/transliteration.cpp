#include <iconv.h>

#include <clocale>
#include <cstring>

#include "host/transliteration.h"

// glibc's iconv transliterates; POSIX iconv need not, and the build that
// takes the POSIX way everywhere keeps that way tested: there the accents
// come off a character's compatibility decomposition (é as e, … as ...),
// by libunistring, as the Windows build does by the system's normalisation.
#if defined(__GLIBC__) && !defined(JOKES_POSIX_ONLY)
#define JOKES_ICONV_TRANSLIT 1
#else
#include <uninorm.h>

#include <cstdlib>
#endif

namespace {

const auto NO_CONVERTER = reinterpret_cast<iconv_t>(-1);  // NOLINT: iconv_open's failure value

#if defined(JOKES_ICONV_TRANSLIT)
constexpr const char* TARGET = "CP866//TRANSLIT";
#else
constexpr const char* TARGET = "CP866";

// The accents a decomposition leaves beside a letter (U+0300 to U+036F, two
// bytes each in UTF-8: CC 80 to CD AF), but for the overlaid stroke that
// makes ≠ of = (U+0338, CC B8): without it, the opposite.
bool is_accent(std::string_view utf8, std::size_t at) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  const auto next = at + 1 < utf8.size() ? static_cast<unsigned char>(utf8[at + 1]) : 0U;
  const bool in_range = (lead == 0xCC && next >= 0x80) || (lead == 0xCD && next <= 0xAF);
  return in_range && !(lead == 0xCC && next == 0xB8);
}

// The character's decomposition without its accents; none where it has no
// decomposition, or one that is only blanks beside an accent (¨, ´: a space
// would part a word). An accent on its own (a stress mark) is nothing.
std::optional<std::string> without_accents(std::string_view utf8) {
  std::size_t length = 0;
  std::uint8_t* decomposed =
      u8_normalize(UNINORM_NFKD, reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size(),
                   nullptr, &length);
  if (decomposed == nullptr) {
    return std::nullopt;
  }
  const std::string whole(reinterpret_cast<const char*>(decomposed), length);
  std::free(decomposed);  // NOLINT(cppcoreguidelines-no-malloc): libunistring's allocation
  if (whole == utf8) {
    return std::nullopt;
  }
  std::string kept;
  for (std::size_t at = 0; at < whole.size(); ++at) {
    if (is_accent(whole, at)) {
      ++at;
    } else {
      kept += whole[at];
    }
  }
  const bool accented = kept.size() < whole.size();
  if (accented && !kept.empty() && kept.find_first_not_of(' ') == std::string::npos) {
    return std::nullopt;
  }
  return kept;
}
#endif

}  // namespace

// glibc's transliteration depends on the locale: the C locale's table
// first, then C.UTF-8's (accents taken off: é as e), whatever the user's
// settings.
struct HostTransliteration::Converter {
  iconv_t iconv = iconv_open(TARGET, "UTF-8");
  locale_t plain_locale = newlocale(LC_CTYPE_MASK, "C", nullptr);
  locale_t utf8_locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);

  Converter() = default;
  ~Converter() {
    if (iconv != NO_CONVERTER) {
      iconv_close(iconv);
    }
    for (locale_t locale : {plain_locale, utf8_locale}) {
      if (locale != nullptr) {
        freelocale(locale);
      }
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  Converter(Converter&&) = delete;
  Converter& operator=(Converter&&) = delete;

  // The conversion of a few characters in the given locale, "?" if it fails.
  std::string convert(std::string_view utf8, locale_t locale) const {
    char in[32];
    char out[32];
    if (utf8.size() > sizeof in) {
      return "?";
    }
    std::memcpy(in, utf8.data(), utf8.size());
    char* in_at = in;
    char* out_at = out;
    std::size_t in_left = utf8.size();
    std::size_t out_left = sizeof out;
    const locale_t previous = uselocale(locale);
    ::iconv(iconv, nullptr, nullptr, nullptr, nullptr);
    const std::size_t converted = ::iconv(iconv, &in_at, &in_left, &out_at, &out_left);
    uselocale(previous);
    if (converted == static_cast<std::size_t>(-1)) {
      return "?";
    }
    return {out, static_cast<std::size_t>(out_at - out)};
  }
};

HostTransliteration::HostTransliteration() : converter_(std::make_unique<Converter>()) {}

HostTransliteration::~HostTransliteration() = default;

std::optional<std::string> HostTransliteration::look_alike(std::string_view utf8) const {
  if (converter_->iconv == NO_CONVERTER) {
    return std::nullopt;
  }
#if defined(JOKES_ICONV_TRANSLIT)
  for (locale_t locale : {converter_->plain_locale, converter_->utf8_locale}) {
    if (locale == nullptr) {
      continue;
    }
    // Without a look-alike the C library writes '?'.
    std::string result = converter_->convert(utf8, locale);
    if (usable_look_alike(result)) {
      return result;
    }
  }
  return std::nullopt;
#else
  const std::optional<std::string> plain = without_accents(utf8);
  if (!plain || plain->empty()) {
    return plain;
  }
  std::string result = converter_->convert(*plain, converter_->plain_locale);
  return usable_look_alike(result) ? std::optional<std::string>(result) : std::nullopt;
#endif
}
