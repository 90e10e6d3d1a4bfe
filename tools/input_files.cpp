#include "input_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "collection/byte_order_mark.h"
#include "collection/decode.h"
#include "host/input_open.h"
#include "host/input_shape.h"
#include "host/translation.h"
#include "standard_stream.h"
#include "statuses_and_limits.h"
#include "tool_messages.h"

namespace {

constexpr std::size_t CHUNK = std::size_t{1} << 20U;
constexpr std::size_t PROGRESS_FROM = 8 * CHUNK;

std::string mebibytes(std::size_t bytes) {
  return formatted(translated("%zu MiB"), (bytes + CHUNK - 1) >> 20U);
}

// The columns a line of UTF-8 takes on the terminal: one a character.
int columns_of(const std::string& line) {
  int columns = 0;
  for (const char byte : line) {
    columns += (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U ? 1 : 0;
  }
  return columns;
}

// How reading one input ended.
enum class ReadEnd : std::uint8_t { DONE, FAILED, NOT_TEXT, TOO_LARGE };

// "jokes-collect: reading NAME: 12 of 40 MiB" on a terminal, for an input
// large enough to take a while; cleared again before anything else is said.
class Progress {
 public:
  Progress(const std::string& name, std::size_t size)
      : name_(name), size_(size), shown_(size > PROGRESS_FROM && progress_shows()) {}
  ~Progress() { clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void show(std::size_t read) {
    if (shown_) {
      const std::string line =
          formatted(translated("%s: reading %s: %zu of %lld MiB"), PROGRAM, name_.c_str(),
                    read >> 20U, static_cast<long long>(size_ >> 20U));
      std::fprintf(stderr, "\r%s", line.c_str());
      width_ = columns_of(line);
    }
  }

  // Blanks rather than an erase sequence: every terminal and console knows them.
  void clear() {
    if (width_ > 0) {
      std::fprintf(stderr, "\r%*s\r", width_, "");
      width_ = 0;
    }
  }

 private:
  const std::string& name_;
  std::size_t size_;
  bool shown_;
  int width_ = 0;
};

// Whether the bytes read so far may hold a NUL: only in UTF-16, UTF-32 or a set
// --from names, which are looked at once converted.
bool nul_allowed(const std::string& bytes, const Reading& reading) {
  const ByteOrderMark mark = byte_order_mark(bytes);
  return !reading.from.empty() || (mark != ByteOrderMark::NONE && mark != ByteOrderMark::UTF8);
}

// Reads everything fd holds into bytes, stopping early at a NUL byte where
// text has none, or once the inputs before (already) and this one pass the
// limit.
ReadEnd read_all(int fd, const std::string& name, std::size_t size, std::size_t already,
                 const Reading& reading, std::string& bytes) {
  Progress progress(name, size);
  std::string chunk(CHUNK, '\0');
  for (;;) {
    const std::ptrdiff_t got = read_input_bytes(fd, chunk.data(), CHUNK);
    if (got < 0) {
      const int error = errno;
      progress.clear();
      errno = error;  // for the message, once the line is gone
      return ReadEnd::FAILED;
    }
    if (got == 0) {
      return ReadEnd::DONE;
    }
    const std::size_t start = bytes.size();
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
    if (bytes.find('\0', start) != std::string::npos && !nul_allowed(bytes, reading)) {
      return ReadEnd::NOT_TEXT;
    }
    if (already + bytes.size() > INPUT_LIMIT) {
      return ReadEnd::TOO_LARGE;
    }
    progress.show(bytes.size());
  }
}

// Says that the inputs pass the limit: this one alone, or with those before.
void complain_too_large(const std::string& name, std::size_t already, std::size_t known_size) {
  const std::string limit = mebibytes(INPUT_LIMIT);
  if (already > 0) {
    const std::string held = known_size > 0 ? mebibytes(already + known_size)
                                            : formatted(translated("more than %s"), limit.c_str());
    complain(formatted(translated("the inputs hold %s in all, up to %s:\n"
                                  "more than the %s one run takes"),
                       held.c_str(), name.c_str(), limit.c_str()));
  } else if (known_size > 0) {
    complain(formatted(translated("%s: %s,\nmore than the %s any joke file comes near"),
                       name.c_str(), mebibytes(known_size).c_str(), limit.c_str()));
  } else {
    complain(
        formatted(translated("%s: more than %s,\nmore than any joke file holds: is it endless?"),
                  name.c_str(), limit.c_str()));
  }
}

// Decodes the input read, and says what decoding said.
bool decode(const Reading& reading, Input& input) {
  Said said;
  const bool decoded = decode_input(reading, input, said);
  for (const std::string& message : said) {
    complain(message);
  }
  return decoded;
}

// Reads the open input into its text, and adds the bytes read to taken.
bool read_open(int fd, const Reading& reading, std::size_t& taken, Input& input) {
  const std::string& name = input.name;
  std::string& text = input.text;
  const std::size_t already = taken;
  const InputShape shape = shape_of_input(fd);
  if (shape.folder) {
    complain(name, EISDIR);
    return false;
  }
  if (shape.regular && already + shape.size > INPUT_LIMIT) {
    complain_too_large(name, already, shape.size);
    return false;
  }
  const ReadEnd end = read_all(fd, name, shape.size, already, reading, text);
  taken += text.size();
  switch (end) {
    case ReadEnd::DONE:
      return decode(reading, input);
    case ReadEnd::FAILED:
      complain(name, errno);
      return false;
    case ReadEnd::NOT_TEXT:
      complain(not_text_message(name, text));
      return false;
    case ReadEnd::TOO_LARGE:
      complain_too_large(name, already, 0);
      return false;
  }
  return false;
}

bool read_input(const std::string& name, const Reading& reading, std::size_t& taken, Input& input) {
  const bool standard_input = name == STANDARD_STREAM;
  // As messages and the progress line name it.
  input.name = standard_input ? translated("standard input") : printable(name);
  const std::string& shown = input.name;
  const int fd = standard_input ? open_standard_input() : open_input(name);
  if (fd < 0) {
    complain(shown, errno);
    return false;
  }
  const bool read = read_open(fd, reading, taken, input);
  if (!standard_input) {
    close_input(fd);
  }
  return read;
}

}  // namespace

bool read_inputs(const std::vector<std::string>& names, const Reading& reading,
                 std::vector<Input>& inputs) {
  std::size_t taken = 0;  // bytes read, before any conversion
  for (const std::string& name : names) {
    if (!read_input(name, reading, taken, inputs.emplace_back())) {
      return false;
    }
  }
  return true;
}
