#include "input_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "collect_options.h"
#include "input_open.h"
#include "tool_messages.h"

namespace {

constexpr std::size_t CHUNK = std::size_t{1} << 20U;
constexpr std::size_t PROGRESS_FROM = 8 * CHUNK;

// Why the text may not grow by what it holds from start on; empty if it may.
std::string refusal(const std::string& text, std::size_t start) {
  if (text.find('\0', start) != std::string::npos) {
    return "not a text file (a fortune index, say)";
  }
  if (text.size() > INPUT_LIMIT) {
    return "the input passes " + std::to_string(INPUT_LIMIT >> 20U) +
           " MiB, more than any joke file holds: is it endless?";
  }
  return {};
}

// Appends everything fd holds to text, with a progress line on a terminal
// for a large input of the given size.
bool read_all(int fd, const std::string& name, off_t size, std::string& text) {
  const bool progress = size > static_cast<off_t>(PROGRESS_FROM) && ::isatty(STDERR_FILENO) == 1;
  std::string chunk(CHUNK, '\0');
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), CHUNK);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      complain(name, errno);
      return false;
    }
    if (got == 0) {
      break;
    }
    const std::size_t start = text.size();
    text.append(chunk.data(), static_cast<std::size_t>(got));
    if (const std::string why = refusal(text, start); !why.empty()) {
      complain(std::string(name).append(": ").append(why));
      return false;
    }
    if (progress) {
      std::fprintf(stderr, "\r%s: reading %s: %zu of %lld MiB", PROGRAM, name.c_str(),
                   text.size() >> 20U, static_cast<long long>(size >> 20));
    }
  }
  if (progress) {
    std::fputc('\n', stderr);
  }
  return true;
}

bool read_input(const std::string& name, std::string& text) {
  const bool standard_input = name == STANDARD_STREAM;
  const int fd = standard_input ? open_standard_input() : open_input(name);
  if (fd < 0) {
    complain(name, errno);
    return false;
  }
  struct stat status {};
  const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
  if (folder) {
    complain(name, EISDIR);
  }
  const bool read = !folder && read_all(fd, name, status.st_size, text);
  if (!standard_input) {
    ::close(fd);
  }
  text += '\n';
  return read;
}

}  // namespace

bool read_inputs(const std::vector<std::string>& names, std::string& text) {
  for (const std::string& name : names) {
    if (!read_input(name, text)) {
      return false;
    }
  }
  return true;
}
