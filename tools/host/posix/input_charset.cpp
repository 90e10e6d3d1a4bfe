#include <iconv.h>

#include <cerrno>

#include "host/input_charset.h"

namespace {

const auto NO_CONVERTER = reinterpret_cast<iconv_t>(-1);  // NOLINT: iconv_open's failure value
constexpr std::size_t OUT_CHUNK = std::size_t{1} << 16U;

}  // namespace

bool charset_known(const std::string& charset) {
  iconv_t converter = ::iconv_open("UTF-8", charset.c_str());
  if (converter == NO_CONVERTER) {
    return false;
  }
  ::iconv_close(converter);
  return true;
}

bool convert_to_utf8(const std::string& charset, std::string_view bytes, std::string& out,
                     std::size_t& bad_at) {
  iconv_t converter = ::iconv_open("UTF-8", charset.c_str());
  if (converter == NO_CONVERTER) {
    bad_at = 0;
    return false;
  }
  // iconv only reads the input, whatever its declaration says.
  char* in_at = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char buffer[OUT_CHUNK];
  bool converted = true;
  while (in_left > 0) {
    char* out_at = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t result = ::iconv(converter, &in_at, &in_left, &out_at, &out_left);
    out.append(buffer, static_cast<std::size_t>(out_at - buffer));
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      converted = false;  // EILSEQ: a byte not of the set; EINVAL: cut short at the end
      break;
    }
  }
  ::iconv_close(converter);
  bad_at = bytes.size() - in_left;
  return converted;
}
