#include "host/staging_name.h"

#include <cstddef>
#include <string_view>

namespace {

// The longest entry the common file systems take (ext4, FAT's long names,
// NTFS), and the room the staging suffix may need at most: two 10-digit
// numbers.
constexpr std::size_t ENTRY_MAX = 255;
constexpr std::string_view MARK = ".jokes-collect-";
constexpr std::string_view END = ".tmp";
constexpr std::size_t SUFFIX_MAX = MARK.size() + 10 + 1 + 10 + END.size();

#ifdef _WIN32
constexpr std::string_view SEPARATORS = "/\\";
#else
constexpr std::string_view SEPARATORS = "/";
#endif

// The output's folder part and as much of its last part as leaves room for
// the suffix, cut before a character rather than inside one (UTF-8), and
// always the same for the same output, so that another run finds it.
std::string stem(const std::string& output) {
  const std::size_t slash = output.find_last_of(SEPARATORS);
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::size_t end = output.size();
  if (end - start > ENTRY_MAX - SUFFIX_MAX) {
    end = start + (ENTRY_MAX - SUFFIX_MAX);
    while (end > start && (static_cast<unsigned char>(output[end]) & 0xC0U) == 0x80U) {
      --end;
    }
  }
  return output.substr(0, end).append(MARK);
}

// Reads a run of digits at the start of text into number; false if none.
bool take_number(std::string_view& text, unsigned long& number) {
  std::size_t digits = 0;
  number = 0;
  while (digits < text.size() && digits < 10 && text[digits] >= '0' && text[digits] <= '9') {
    number = number * 10 + static_cast<unsigned long>(text[digits] - '0');
    ++digits;
  }
  text.remove_prefix(digits);
  return digits > 0;
}

}  // namespace

std::string staging_name(const std::string& output, unsigned long process, unsigned attempt) {
  return stem(output)
      .append(std::to_string(process))
      .append("-")
      .append(std::to_string(attempt))
      .append(END);
}

bool is_staging_name(const std::string& output, const std::string& path, unsigned long& process) {
  const std::string start = stem(output);
  if (!path.starts_with(start)) {
    return false;
  }
  std::string_view rest(path);
  rest.remove_prefix(start.size());
  unsigned long attempt = 0;
  if (!take_number(rest, process) || !rest.starts_with('-')) {
    return false;
  }
  rest.remove_prefix(1);
  return take_number(rest, attempt) && rest == END;
}
