#include "check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "collect_options.h"
#include "collection/check.h"
#include "collection/numbered_joke.h"
#include "collection/run_reach.h"
#include "collection/text_bytes.h"
#include "host/input_open.h"
#include "host/translation.h"
#include "input_files.h"
#include "standard_stream.h"
#include "tool_messages.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Where reading a collection stopped.
enum class ReadEnd { WHOLE_FILE, PAST_REACH, AT_LIMIT };

// The rest of the joke in which the farthest run stops, which the check
// needs whole to know it as a copy: its rows, looked through as they come,
// up to the next joke's number.
class JokeEnd {
 public:
  // From the CR LF of that run's last row, the CR ending before `reached`.
  JokeEnd(std::string_view bytes, std::size_t reached) : row_(reached + 1) {
    const std::size_t last_row = bytes.rfind('\n', reached - 1);
    const std::size_t start = last_row == std::string_view::npos ? 0 : last_row + 1;
    after_blank_ = is_blank_line(bytes.substr(start, reached - 1 - start));
  }

  // Where the next joke's number starts, where the joke ends; npos until
  // bytes hold it.
  std::size_t find(std::string_view bytes) {
    for (std::size_t end = 0; (end = bytes.find("\r\n", row_)) != std::string_view::npos;
         row_ = end + 2) {
      const std::string_view row = bytes.substr(row_, end - row_);
      if (after_blank_ && number_length(row) > 0) {
        return row_;
      }
      after_blank_ = is_blank_line(row);
    }
    return std::string_view::npos;
  }

 private:
  std::size_t row_;
  bool after_blank_ = false;
};

// As far as runs reach and the joke they end in, never more than
// INPUT_LIMIT: a device or a pipe without end takes no more memory.
bool read_collection(std::FILE* file, std::string& bytes, ReadEnd& end) {
  RunReach reach;
  std::optional<JokeEnd> joke_end;
  char chunk[1 << 16];
  std::size_t got = 0;
  end = ReadEnd::WHOLE_FILE;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.append(chunk, got);
    const std::size_t start = bytes.size() - got;
    if (!reach.done()) {
      const std::size_t reached = start + reach.take(std::string_view(bytes).substr(start));
      if (reach.done()) {
        joke_end.emplace(bytes, reached);
      }
    }
    if (joke_end) {
      const std::size_t cut = joke_end->find(bytes);
      if (cut != std::string::npos) {
        end = ReadEnd::PAST_REACH;
        bytes.resize(cut);
        return true;
      }
    }
    if (bytes.size() >= INPUT_LIMIT) {
      bytes.resize(INPUT_LIMIT);
      end = ReadEnd::AT_LIMIT;
      return true;
    }
  }
  return std::ferror(file) == 0;
}

// The collection named, "-" for standard input; shown as `shown` says.
bool read_file(const std::string& file_name, const std::string& shown, std::string& bytes,
               ReadEnd& end) {
  if (file_name == STANDARD_STREAM) {
    open_standard_input();  // as bytes, on every host
    if (!read_collection(stdin, bytes, end)) {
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
  if (!read_collection(file.get(), bytes, end)) {
    complain(shown, errno);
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

int check_command(const std::string& file_name) {
  // The name as every other name is shown: no byte of it acts on the screen.
  const std::string name =
      file_name == STANDARD_STREAM ? translated("standard input") : printable(file_name);
  std::string bytes;
  ReadEnd end = ReadEnd::WHOLE_FILE;
  if (!read_file(file_name, name, bytes, end)) {
    return EXIT_FAILED;
  }
  const CollectionCheck check = check_collection(bytes);
  print_check(name, check);
  if (end == ReadEnd::PAST_REACH) {
    print_translated(
        "%s: read to byte %zu, the end of the joke where the farthest run stops;\n"
        "runs never reach the rest\n",
        name.c_str(), bytes.size());
  } else if (end == ReadEnd::AT_LIMIT) {
    print_translated("%s: read to the %zu MiB limit, and checked no farther\n", name.c_str(),
                     INPUT_LIMIT >> 20U);
  }
  return check.stopped == 0 && check.control_bytes == 0 ? EXIT_OK : EXIT_FAILED;
}
