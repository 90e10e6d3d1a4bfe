// jokes-collect: makes a joke collection for jokes(6) out of fortune files or
// UTF-8 text with one joke per paragraph.

#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "collection/collection_builder.h"

namespace {

constexpr const char* PROGRAM = "jokes-collect";
constexpr const char* DEFAULT_OUTPUT = "anech.txt";
constexpr std::size_t CHUNK = 1 << 20;
constexpr std::size_t PROGRESS_FROM = 8 * CHUNK;

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

struct Options {
  std::string output = DEFAULT_OUTPUT;
  std::size_t repeat_to_size = 0;  // 0: each joke once
  bool force = false;
  bool quiet = false;
  std::vector<std::string> inputs;
};

void print_help() {
  std::printf(
      "Usage: %s [OPTION]... FILE...\n"
      "Make a joke collection for jokes(6): the jokes of each FILE, numbered \"1. \",\n"
      "\"2. \", ..., in code page 866 with CR LF line ends.\n"
      "\n"
      "A FILE with lines holding only \"%%\" is read as a fortune file; any other FILE\n"
      "as UTF-8 text with one joke per paragraph. With FILE \"-\", standard input.\n"
      "\n"
      "  -o, --output=FILE  write the collection to FILE (default: %s)\n"
      "  -r, --repeat       repeat the jokes, numbers rising, until the collection\n"
      "                     holds at least %zu bytes, so that no jump falls past its end\n"
      "  -s, --size=BYTES   repeat the jokes until the collection holds at least BYTES\n"
      "  -f, --force        replace the output file if it exists\n"
      "  -q, --quiet        print no summary\n"
      "  -h, --help         show this help and exit\n"
      "  -V, --version      show the version and exit\n"
      "\n"
      "Exit status: 0 done, 1 failed (nothing is written), 2 wrong usage.\n",
      PROGRAM, DEFAULT_OUTPUT, SAFE_SIZE);
}

int usage_error(const char* message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", PROGRAM, message,
               PROGRAM);
  return EXIT_USAGE;
}

void fail(const std::string& what, int error_number) {
  std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, what.c_str(), std::strerror(error_number));
}

bool parse_size(const char* text, std::size_t& size) {
  constexpr unsigned long long LIMIT = 1ULL << 32U;
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (text[0] == '-' || errno != 0 || end == text || *end != '\0' || value == 0 || value > LIMIT) {
    return false;
  }
  size = static_cast<std::size_t>(value);
  return true;
}

// Returns -1 to go on, or the exit status to end with.
int parse_options(int argc, char** argv, Options& options) {
  static const option LONG_OPTIONS[] = {
      {"output", required_argument, nullptr, 'o'}, {"repeat", no_argument, nullptr, 'r'},
      {"force", no_argument, nullptr, 'f'},        {"quiet", no_argument, nullptr, 'q'},
      {"size", required_argument, nullptr, 's'},   {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},      {nullptr, 0, nullptr, 0}};
  opterr = 0;
  for (int option = 0;
       (option = getopt_long(argc, argv, ":o:rs:fqhV", LONG_OPTIONS, nullptr)) != -1;) {
    switch (option) {
      case 'o':
        options.output = optarg;
        break;
      case 'r':
        options.repeat_to_size = SAFE_SIZE;
        break;
      case 's':
        if (!parse_size(optarg, options.repeat_to_size)) {
          return usage_error("--size takes a number of bytes, at most 4 GiB");
        }
        break;
      case 'f':
        options.force = true;
        break;
      case 'q':
        options.quiet = true;
        break;
      case 'h':
        print_help();
        return EXIT_OK;
      case 'V':
        std::printf("%s 1.0.0\n", PROGRAM);
        return EXIT_OK;
      case ':':
        return usage_error("an option needs a value");
      default:
        return usage_error("unknown option");
    }
  }
  for (int i = optind; i < argc; ++i) {
    options.inputs.emplace_back(argv[i]);
  }
  if (options.inputs.empty()) {
    return usage_error("no input file given");
  }
  if (options.output.empty()) {
    return usage_error("the output file name is empty");
  }
  return -1;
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
      fail(name, errno);
      return false;
    }
    if (got == 0) {
      break;
    }
    text.append(chunk.data(), static_cast<std::size_t>(got));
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

// Reads a whole input, which must be text.
bool read_input(const std::string& name, std::string& text) {
  const bool standard_input = name == "-";
  const int fd = standard_input ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    fail(name, errno);
    return false;
  }
  struct stat status {};
  const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
  if (folder) {
    fail(name, EISDIR);
  }
  const std::size_t start = text.size();
  const bool read = !folder && read_all(fd, name, status.st_size, text);
  if (!standard_input) {
    ::close(fd);
  }
  if (!read) {
    return false;
  }
  if (text.find('\0', start) != std::string::npos) {
    std::fprintf(stderr, "%s: %s: not a text file (a fortune index, say)\n", PROGRAM, name.c_str());
    return false;
  }
  text += '\n';  // the next file's first joke never runs on from this one's last
  return true;
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + sent, bytes.size() - sent);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      if (written == 0) {
        errno = ENOSPC;
      }
      return false;
    }
    sent += static_cast<std::size_t>(written);
  }
  return true;
}

// Writes to a temporary file beside the output, then puts it in place, so a
// failure never leaves a half-written collection.
bool write_collection(const Options& options, const std::string& bytes) {
  std::string temporary = options.output + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    fail(options.output, errno);
    return false;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool done = ::fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
  int error_number = errno;
  if (::close(fd) != 0 && done) {
    done = false;
    error_number = errno;
  }
  if (done) {
    // Without --force, link() refuses an output that appeared meanwhile.
    done = options.force ? ::rename(temporary.c_str(), options.output.c_str()) == 0
                         : ::link(temporary.c_str(), options.output.c_str()) == 0;
    error_number = errno;
  }
  if (!done || !options.force) {
    ::unlink(temporary.c_str());
  }
  if (!done) {
    fail(options.output, error_number);
  }
  return done;
}

void print_summary(const Options& options, const Collection& collection) {
  if (!options.quiet) {
    std::printf("%s: %zu jokes (%zu different), %zu bytes\n", options.output.c_str(),
                collection.jokes, collection.distinct, collection.bytes.size());
    if (collection.replaced > 0) {
      std::printf("%s: characters code page 866 cannot hold, replaced by '?': %zu\n",
                  options.output.c_str(), collection.replaced);
    }
  }
  if (collection.bytes.size() < JUMP_RANGE) {
    std::fprintf(stderr,
                 "%s: warning: %s holds %zu bytes, less than the %zu bytes that jokes jumps "
                 "over: some runs will end with code 100. Use --repeat to fill it.\n",
                 PROGRAM, options.output.c_str(), collection.bytes.size(), JUMP_RANGE);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int status = parse_options(argc, argv, options); status >= 0) {
    return status;
  }
  if (!options.force && ::access(options.output.c_str(), F_OK) == 0) {
    std::fprintf(stderr, "%s: %s already exists; use --force to replace it\n", PROGRAM,
                 options.output.c_str());
    return EXIT_FAILED;
  }
  std::string text;
  for (const std::string& input : options.inputs) {
    if (!read_input(input, text)) {
      return EXIT_FAILED;
    }
  }
  const std::vector<Joke> jokes = split_jokes(text);
  if (jokes.empty()) {
    std::fprintf(stderr, "%s: no jokes found in the input\n", PROGRAM);
    return EXIT_FAILED;
  }
  const Collection collection = build_collection(jokes, Cp866Encoder{}, options.repeat_to_size);
  if (!write_collection(options, collection.bytes)) {
    return EXIT_FAILED;
  }
  print_summary(options, collection);
  return EXIT_OK;
}
