#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

#include "host/input_charset.h"

namespace {

struct NamedCodePage {
  const char* name;
  UINT code_page;
};

// Without the C library's iconv, the names of the sets old joke files are
// kept in, and their code pages.
// UTF-16 is read by the tool's own decoder, but named here to be known.
constexpr std::array<NamedCodePage, 13> CODE_PAGES = {{
    {"CP1251", 1251},
    {"WINDOWS-1251", 1251},
    {"KOI8-R", 20866},
    {"KOI8-U", 21866},
    {"CP866", 866},
    {"IBM866", 866},
    {"ISO-8859-5", 28595},
    {"MACCYRILLIC", 10007},
    {"MAC-CYRILLIC", 10007},
    {"CP1252", 1252},
    {"UTF-8", CP_UTF8},
    {"UTF-16LE", 1200},
    {"UTF-16BE", 1201},
}};

UINT code_page_of(const std::string& charset) {
  std::string upper = charset;
  std::ranges::transform(upper, upper.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const NamedCodePage& page : CODE_PAGES) {
    if (upper == page.name) {
      return page.code_page;
    }
  }
  return 0;
}

}  // namespace

bool charset_known(const std::string& charset) {
  return code_page_of(charset) != 0;
}

bool convert_to_utf8(const std::string& charset, std::string_view bytes, std::string& out,
                     std::size_t& bad_at) {
  bad_at = bytes.size();  // the system names no offset
  const UINT code_page = code_page_of(charset);
  if (code_page == 0 || bytes.size() > INT_MAX) {
    return false;
  }
  if (bytes.empty()) {
    return true;
  }
  const int size = static_cast<int>(bytes.size());
  const int units =
      MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (units <= 0) {
    return false;
  }
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), units);
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length));
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data() + start, length, nullptr, nullptr);
  return true;
}
