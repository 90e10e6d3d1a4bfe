#include "platform/posix/terminal_description.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/posix/process_lifetime.h"

namespace {

// A family of names, alone or followed by "-" and a variant: "vt52-basic"
// is of the family "vt52", "vt520" is not.
bool in_family(std::string_view name, std::string_view family) {
  return name.starts_with(family) && (name.size() == family.size() || name[family.size()] == '-');
}

// The compiled description's cursor_address, the 11th string capability.
constexpr std::size_t CURSOR_ADDRESS = 10;
constexpr std::uint16_t LEGACY_MAGIC = 0432;
constexpr std::uint16_t WIDE_NUMBERS_MAGIC = 01036;  // numbers of 4 bytes
constexpr std::size_t HEADER = 12;
// The header's counts are signed: from here on they are negative.
constexpr std::uint16_t NEGATIVE = 0x8000;
// An entry's largest size; its string offsets are 15-bit.
constexpr std::size_t LARGEST_ENTRY = 32768;

std::uint16_t short_at(const std::uint8_t* bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Operations of a parameterised string that send nothing: %i adds one to
// both parameters, the rest work on the stack.
constexpr std::string_view SILENT_OPERATIONS = "i+-*/m&|^=<>AO!~l";
// These take one more byte: push a parameter, set or get a variable.
constexpr std::string_view SILENT_WITH_ARGUMENT = "pPg";

// Where the bytes a parameterised string sends begin, past the operations
// that only prepare its parameters.
std::size_t first_sent(const std::uint8_t* text, std::size_t length) {
  std::size_t at = 0;
  while (at + 1 < length && text[at] == '%') {
    const auto operation = static_cast<char>(text[at + 1]);
    if (SILENT_OPERATIONS.find(operation) != std::string_view::npos) {
      at += 2;
    } else if (SILENT_WITH_ARGUMENT.find(operation) != std::string_view::npos) {
      at += 3;
    } else if (operation == '\'') {  // a character constant, %'c'
      at += 4;
    } else if (operation == '{') {  // a number constant, %{12}
      at = static_cast<std::size_t>(std::find(text + at, text + length, '}') - text) + 1;
    } else {
      break;
    }
  }
  return at;
}

// A CSI in either of its forms: ESC [, or the one byte 0x9B of a terminal
// set to 8-bit controls, which takes the 7-bit form as well.
bool starts_with_csi(const std::uint8_t* text, std::size_t length) {
  const std::size_t at = first_sent(text, length);
  return (at < length && text[at] == 0x9b) ||
         (at + 1 < length && text[at] == 0x1b && text[at + 1] == '[');
}

}  // namespace

// The header's counts are the file's own word: every section they place is
// checked to lie inside the bytes there are. A file whose counts do not fit
// (negative, or past its end) is damaged, and read as no description.
Description read_description(const std::uint8_t* bytes, std::size_t size) {
  if (size < HEADER) {
    return Description::UNREADABLE;
  }
  const std::uint16_t magic = short_at(bytes, 0);
  if (magic != LEGACY_MAGIC && magic != WIDE_NUMBERS_MAGIC) {
    return Description::UNREADABLE;
  }
  for (std::size_t count = 2; count < HEADER; count += 2) {
    if (short_at(bytes, count) >= NEGATIVE) {
      return Description::UNREADABLE;
    }
  }
  const std::size_t number_size = magic == LEGACY_MAGIC ? 2 : 4;
  std::size_t at = HEADER + short_at(bytes, 2) + short_at(bytes, 4);  // names, flags
  at += at % 2;  // the numbers start on an even byte
  at += short_at(bytes, 6) * number_size;
  const std::size_t strings = short_at(bytes, 8);
  const std::size_t table = at + strings * 2;
  const std::size_t table_end = table + short_at(bytes, 10);
  if (table_end > size) {
    return Description::UNREADABLE;
  }
  if (strings <= CURSOR_ADDRESS) {
    return Description::OTHER;  // an entry too short to have a cursor motion
  }
  const std::uint16_t offset = short_at(bytes, at + CURSOR_ADDRESS * 2);
  if (offset >= NEGATIVE) {
    return Description::OTHER;  // absent or cancelled: no cursor motion at all
  }
  const std::size_t motion = table + offset;
  return motion < table_end && starts_with_csi(bytes + motion, table_end - motion)
             ? Description::ANSI
             : Description::OTHER;
}

namespace {

// A path put together from pieces in a fixed buffer; one that would not fit
// names nothing, and so is simply not found.
class DescriptionPath {
 public:
  // Only what is appended is written: a path is a few dozen bytes of the
  // buffer, and a run puts several together.
  DescriptionPath() { text_[0] = '\0'; }
  void append(std::string_view piece) {
    if (piece.size() >= sizeof text_ - length_) {
      fits_ = false;
      return;
    }
    std::memcpy(text_ + length_, piece.data(), piece.size());
    length_ += piece.size();
    text_[length_] = '\0';
  }
  bool fits() const { return fits_; }
  const char* c_str() const { return text_; }

 private:
  char text_[4096];
  std::size_t length_ = 0;
  bool fits_ = true;
};

// Only a regular file is read: a named pipe or a device where a description
// should be would hold the run, which opens it without waiting and passes
// it by.
Description read_file(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return Description::UNREADABLE;
  }
  struct stat status = {};
  ssize_t got = -1;
  std::uint8_t bytes[LARGEST_ENTRY];
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    got = retry_interrupted([&] { return ::read(fd, bytes, sizeof bytes); });
  }
  ::close(fd);
  return got > 0 ? read_description(bytes, static_cast<std::size_t>(got)) : Description::UNREADABLE;
}

// The folder of a name's descriptions inside a folder of the database.
std::string_view subfolder(std::string_view name, FolderLayout layout, char (&code)[2]) {
  if (layout == FolderLayout::FIRST_LETTER) {
    return name.substr(0, 1);
  }
  constexpr char DIGITS[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(name[0]);
  code[0] = DIGITS[first >> 4];
  code[1] = DIGITS[first & 0xf];
  return {code, 2};
}

Description find_in(std::string_view folder, std::string_view name, FolderLayout layout) {
  char code[2] = {};
  DescriptionPath path;
  for (const std::string_view piece : {folder, std::string_view("/"), subfolder(name, layout, code),
                                       std::string_view("/"), name}) {
    path.append(piece);
  }
  return path.fits() ? read_file(path.c_str()) : Description::UNREADABLE;
}

// The first description found in a ":"-separated list of folders.
Description find_in_list(std::string_view folders, std::string_view name,
                         const DescriptionDatabase& database) {
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string_view folder = folders.substr(start, end - start);
    if (const Description found =
            find_in(folder.empty() ? database.local_folder : folder, name, database.layout);
        found != Description::UNREADABLE) {
      return found;
    }
    start = end + 1;
  }
  return Description::UNREADABLE;
}

std::string_view variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

Description find_in_home(std::string_view name, FolderLayout layout) {
  const std::string_view home = variable("HOME");
  if (home.empty()) {
    return Description::UNREADABLE;
  }
  DescriptionPath folder;
  folder.append(home);
  folder.append("/.terminfo");
  return folder.fits() ? find_in(folder.c_str(), name, layout) : Description::UNREADABLE;
}

// Looks where the terminal library looks, in its order: TERMINFO,
// ~/.terminfo, the folders of TERMINFO_DIRS, and the system's folders last
// whether or not TERMINFO_DIRS is set.
Description look_up(std::string_view name, const DescriptionDatabase& database) {
  Description found = Description::UNREADABLE;
  if (const std::string_view own = variable("TERMINFO"); !own.empty()) {
    found = find_in(own, name, database.layout);
  }
  if (found == Description::UNREADABLE) {
    found = find_in_home(name, database.layout);
  }
  if (const std::string_view listed = variable("TERMINFO_DIRS");
      found == Description::UNREADABLE && !listed.empty()) {
    found = find_in_list(listed, name, database);
  }
  return found != Description::UNREADABLE ? found
                                          : find_in_list(database.system_folders, name, database);
}

}  // namespace

// Debian's library, and every system's whose file names keep their case,
// lays its folders out by first letter; where names ignore case, by code.
const DescriptionDatabase SYSTEM_DATABASE = {
    .local_folder = "/etc/terminfo",
    .system_folders = "/etc/terminfo:/lib/terminfo:/usr/share/terminfo",
#if defined(__APPLE__) || defined(__CYGWIN__)
    .layout = FolderLayout::HEX_CODE,
#else
    .layout = FolderLayout::FIRST_LETTER,
#endif
};

bool takes_ansi_sequences(const char* term, const DescriptionDatabase& database) {
  if (term == nullptr || term[0] == '\0') {
    return false;
  }
  const std::string_view name = term;
  // The library takes no name with a "/": it would be a path.
  const bool named_like_a_file =
      name.find('/') == std::string_view::npos && name != "." && name != "..";
  if (const Description found =
          named_like_a_file ? look_up(name, database) : Description::UNREADABLE;
      found != Description::UNREADABLE) {
    return found == Description::ANSI;
  }
  return !in_family(name, "dumb") && !in_family(name, "vt52");
}
