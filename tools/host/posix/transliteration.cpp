#include <iconv.h>

#include <clocale>
#include <cstring>

#include "host/transliteration.h"

namespace {

const auto NO_CONVERTER = reinterpret_cast<iconv_t>(-1);  // NOLINT: iconv_open's failure value

}  // namespace

// The C library's transliteration depends on the locale: the C locale's
// table first, then C.UTF-8's (accents taken off: é as e), whatever the
// user's settings.
struct HostTransliteration::Converter {
  iconv_t iconv = iconv_open("CP866//TRANSLIT", "UTF-8");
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

  // The conversion of one character in the given locale, "?" if it fails.
  std::string convert(std::string_view utf8, locale_t locale) const {
    char in[4];
    char out[32];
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

std::optional<std::string> HostTransliteration::look_alike(std::uint32_t /*code*/,
                                                           std::string_view utf8) const {
  if (converter_->iconv == NO_CONVERTER) {
    return std::nullopt;
  }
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
}
