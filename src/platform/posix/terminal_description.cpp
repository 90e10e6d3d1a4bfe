#include "platform/posix/terminal_description.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/posix/signal_hooks.h"

namespace {

bool starts_with(std::string_view name, std::string_view prefix) {
  return name.substr(0, prefix.size()) == prefix;
}

// A family of names, alone or followed by "-" and a variant.
bool in_family(std::string_view name, std::string_view family) {
  return starts_with(name, family) && (name.size() == family.size() || name[family.size()] == '-');
}

// The names nearly every session has, decided without the database, so that
// a usual run reads no file for it.
constexpr std::string_view ANSI_FAMILIES[] = {
    "xterm",   "screen", "tmux",  "linux",     "rxvt", "vt100", "vt102", "vt220",   "vt320", "ansi",
    "konsole", "gnome",  "putty", "alacritty", "foot", "kitty", "st",    "wezterm", "eterm"};

// The compiled description's cursor_address, the 11th string capability.
constexpr std::size_t CURSOR_ADDRESS = 10;
constexpr std::uint16_t LEGACY_MAGIC = 0432;
constexpr std::uint16_t WIDE_NUMBERS_MAGIC = 01036;  // numbers of 4 bytes

std::uint16_t short_at(const std::uint8_t* bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

enum class Description : std::uint8_t { absent, ansi, other };

// Reads the compiled description's header and its cursor motion: ANSI when
// that starts with CSI.
Description parse_description(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::size_t HEADER = 12;
  if (size < HEADER) {
    return Description::absent;
  }
  const std::uint16_t magic = short_at(bytes, 0);
  if (magic != LEGACY_MAGIC && magic != WIDE_NUMBERS_MAGIC) {
    return Description::absent;
  }
  const std::size_t number_size = magic == LEGACY_MAGIC ? 2 : 4;
  std::size_t at = HEADER + short_at(bytes, 2) + short_at(bytes, 4);
  at += at % 2;  // the numbers start on an even byte
  at += short_at(bytes, 6) * number_size;
  const std::size_t strings = short_at(bytes, 8);
  const std::size_t table = at + strings * 2;
  if (strings <= CURSOR_ADDRESS || table > size) {
    return Description::other;
  }
  const std::uint16_t offset = short_at(bytes, at + CURSOR_ADDRESS * 2);
  if (offset >= 0x8000) {
    return Description::other;  // absent or cancelled: no cursor motion at all
  }
  const std::size_t motion = table + offset;
  return motion + 1 < size && bytes[motion] == 0x1b && bytes[motion + 1] == '['
             ? Description::ansi
             : Description::other;
}

// A path put together from pieces in a fixed buffer; one that would not fit
// names nothing, and so is simply not found.
class DescriptionPath {
 public:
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
  char text_[4096] = {};
  std::size_t length_ = 0;
  bool fits_ = true;
};

Description read_description(std::string_view folder, std::string_view name) {
  DescriptionPath path;
  path.append(folder);
  path.append("/");
  path.append(name.substr(0, 1));
  path.append("/");
  path.append(name);
  if (!path.fits()) {
    return Description::absent;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    return Description::absent;
  }
  std::uint8_t bytes[8192];
  const ssize_t got = retry_interrupted([&] { return ::read(fd, bytes, sizeof bytes); });
  ::close(fd);
  return got > 0 ? parse_description(bytes, static_cast<std::size_t>(got)) : Description::absent;
}

constexpr std::string_view SYSTEM_FOLDERS = "/etc/terminfo:/lib/terminfo:/usr/share/terminfo";

// The first description that read_in finds in a ":"-separated list of
// folders.
template <typename ReadIn>
Description first_found(std::string_view folders, ReadIn read_in) {
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const Description found = read_in(folders.substr(start, end - start));
    if (found != Description::absent) {
      return found;
    }
    start = end + 1;
  }
  return Description::absent;
}

// An empty folder in the list stands for the system's.
Description look_up_in(std::string_view folders, std::string_view name) {
  const auto read_in = [&](std::string_view folder) { return read_description(folder, name); };
  return first_found(folders, [&](std::string_view folder) {
    return folder.empty() ? first_found(SYSTEM_FOLDERS, read_in) : read_in(folder);
  });
}

std::string_view variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// Looks where the terminal library looks, in its order: TERMINFO,
// ~/.terminfo, TERMINFO_DIRS or else the system's folders.
Description look_up(std::string_view name) {
  if (const std::string_view own = variable("TERMINFO"); !own.empty()) {
    if (const Description found = read_description(own, name); found != Description::absent) {
      return found;
    }
  }
  if (const std::string_view home = variable("HOME"); !home.empty()) {
    DescriptionPath folder;
    folder.append(home);
    folder.append("/.terminfo");
    if (folder.fits()) {
      if (const Description found = read_description(folder.c_str(), name);
          found != Description::absent) {
        return found;
      }
    }
  }
  const std::string_view listed = variable("TERMINFO_DIRS");
  return look_up_in(listed.empty() ? SYSTEM_FOLDERS : listed, name);
}

}  // namespace

bool takes_ansi_sequences(const char* term) {
  if (term == nullptr || term[0] == '\0') {
    return false;
  }
  const std::string_view name = term;
  if (in_family(name, "dumb") || in_family(name, "vt52")) {
    return false;
  }
  for (const std::string_view family : ANSI_FAMILIES) {
    if (in_family(name, family)) {
      return true;
    }
  }
  // The library takes no name with a "/" either: it would be a path.
  if (name.find('/') != std::string_view::npos || name == "." || name == "..") {
    return true;
  }
  return look_up(name) != Description::other;
}
