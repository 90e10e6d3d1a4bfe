#include "check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "collection/check.h"
#include "collection/wrap.h"
#include "host/input_open.h"
#include "host/translation.h"
#include "standard_stream.h"
#include "statuses_and_limits.h"
#include "tool_messages.h"

namespace {

// unique_ptr calls its deleter only for a pointer that is not null, so a failed fopen never
// reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// As much as INPUT_LIMIT and no more, so that a device or a pipe without
// end takes no more memory: room made at once (the system gives it as it is
// filled), the bytes are never copied to grow. Sets at_limit when the file
// goes on past it.
bool read_collection(std::FILE* file, std::string& bytes, bool& at_limit) {
  bytes.reserve(INPUT_LIMIT);
  char chunk[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, std::min(sizeof chunk, INPUT_LIMIT - bytes.size()), file)) >
         0) {
    bytes.append(chunk, got);
  }
  at_limit = bytes.size() == INPUT_LIMIT && std::fgetc(file) != EOF;
  return std::ferror(file) == 0;
}

// The collection named, "-" for standard input; shown as `shown` says.
bool read_file(const std::string& file_name, const std::string& shown, std::string& bytes,
               bool& at_limit) {
  if (file_name == STANDARD_STREAM) {
    open_standard_input();  // as bytes, on every host
    if (!read_collection(stdin, bytes, at_limit)) {
      complain(shown, errno);
      return false;
    }
    return true;
  }
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(file_name.c_str(), "rb"));
  if (!file) {
    complain(shown, errno);
    return false;
  }
  if (!read_collection(file.get(), bytes, at_limit)) {
    complain(shown, errno);
    return false;
  }
  return true;
}

// An empty whole gives 0 instead of a division by zero; 1 of 8 gives 12.5.
double percent(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

void print_check(const std::string& name, const CollectionCheck& check) {
  print_translated("%s: %s (%zu different)\n", name.c_str(),
                   count_of(check.entries, "joke number", "joke numbers").c_str(), check.jokes);
  print_translated("runs that end with code 100: %.3f%%\n", percent(check.stopped, check.runs));
  print_translated("runs that start at a number inside a joke: %.3f%%\n",
                   percent(check.inside_joke, check.runs));
  print_translated("runs that start at a cut number: %.3f%%\n",
                   percent(check.cut_number, check.runs));
  print_translated("jokes that never come first: %zu\n", check.never_first);
  if (check.past_reach > 0) {
    print_translated("  %zu of them past the farthest run's joke, from number %zu on\n",
                     check.past_reach, check.first_past_reach);
  }
  if (!check.examples.empty()) {
    print_translated("  %zu before it, such as number %s\n", check.never_first - check.past_reach,
                     number_list(check.examples).c_str());
  }
  if (check.jokes > 0) {
    print_translated("likeliest joke first: %.4f%% of runs (number %zu)\n",
                     percent(check.likeliest, check.runs), check.likeliest_number);
    print_translated("least likely joke first: %.4f%% of runs (number %zu)\n",
                     percent(check.least_likely, check.runs), check.least_likely_number);
    if (check.least_likely > 0) {
      print_translated(
          "the likeliest is %.1f times as likely as the least\n",
          static_cast<double>(check.likeliest) / static_cast<double>(check.least_likely));
    }
  }
  print_translated("rows wider than %zu columns: %zu\n", DEFAULT_WRAP_WIDTH, check.wide_rows);
  print_translated("bytes a terminal takes as control: %zu\n", check.control_bytes);
}

}  // namespace

int check_command(const std::string& file_name) {
  // The name as every other name is shown: no byte of it acts on the screen.
  const std::string name =
      file_name == STANDARD_STREAM ? translated("standard input") : printable(file_name);
  std::string bytes;
  bool at_limit = false;
  if (!read_file(file_name, name, bytes, at_limit)) {
    return EXIT_FAILED;
  }
  const CollectionCheck check = check_collection(bytes, at_limit);
  print_check(name, check);
  if (at_limit) {
    print_translated("%s: read to the %zu MiB limit, and checked no farther\n", name.c_str(),
                     INPUT_LIMIT >> 20U);
  }
  if (check.stopped > 0 || check.control_bytes > 0) {
    return EXIT_FAILED;
  }
  return check.never_first > 0 ? EXIT_NEVER_FIRST : EXIT_OK;
}
