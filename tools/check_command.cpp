#include "check_command.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "collect_options.h"
#include "collection/collection_check.h"
#include "tool_messages.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool read_file(const std::string& name, std::string& bytes) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
  if (!file) {
    complain(name, errno);
    return false;
  }
  char chunk[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    bytes.append(chunk, got);
  }
  if (std::ferror(file.get()) != 0) {
    complain(name, errno);
    return false;
  }
  return true;
}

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

int check_command(const std::string& name) {
  std::string bytes;
  if (!read_file(name, bytes)) {
    return EXIT_FAILED;
  }
  const CollectionCheck check = check_collection(bytes);
  print_check(name, check);
  return check.stopped == 0 && check.control_bytes == 0 ? EXIT_OK : EXIT_FAILED;
}
