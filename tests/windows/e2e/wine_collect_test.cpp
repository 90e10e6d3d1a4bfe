// jokes-collect.exe under Wine: a collection made from UTF-8 text that
// jokes.exe then shows, bytes read and written as they are, and an existing
// file left alone without --force; wildcards expanded, and only a regular
// file written.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "collect_run.h"
#include "e2e_support.h"
#include "wine_support.h"

namespace {

// The tool under wine64 with the suite's prefix.
CollectOptions wine_collect(std::vector<std::string> arguments) {
  return {.arguments = std::move(arguments), .wrapper = under_wine()};
}

// The text with the blanks that end its rows taken away.
std::string without_row_end_blanks(const std::string& text) {
  std::string kept;
  std::size_t row = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos;
       row = end + 2, end = text.find("\r\n", row)) {
    std::string line = text.substr(row, end - row);
    line.erase(line.find_last_not_of(' ') + 1);
    kept += line + "\r\n";
  }
  return kept + text.substr(row);
}

}  // namespace

// A fortune file with CR LF line ends, look-alikes, a Ctrl-Z byte (which
// ends a file read in the C library's text mode) and a stress mark; the
// collection, filled to the jump range, is what the midnight run shows.
TEST(WineCollect, MakesACollectionThatJokesShows) {
  REQUIRE_FAKETIME();
  TempDir dir;
  dir.write("in.txt",
            "Первая — «шутка» © 2026…\r\nвторая стро\xCC\x81ка\r\n%\r\n"
            "Ещё\x1A одна: і™\r\n%\r\n");
  const CollectResult outcome =
      run_collect(dir, wine_collect({"--repeat", "-o", "anech.txt", "in.txt"}));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("2 jokes read, 0 repeats dropped, 2 written and "), std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find("1 control character in the input left out"), std::string::npos)
      << outcome.out;
  const std::string collection = dir.read("anech.txt");
  EXPECT_GE(collection.size(), 2'540'000U);
  const std::string start = cp866(
      "1. Первая - \"шутка\" (C) 2026...\r\nвторая строка\r\n\r\n"
      "2. Ещё одна: i(TM)\r\n");
  // Blanks may end the rows before the next copy: they place the copies so
  // that both jokes can come first.
  const std::size_t next = collection.find("\r\n3. ");
  ASSERT_NE(next, std::string::npos);
  EXPECT_EQ(without_row_end_blanks(collection.substr(0, next + 2)), start + "\r\n");
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.txt", "anech.txt"}));

  dir.write("log", "");
  const RunResult shown = run_jokes(dir, wine_run(MIDNIGHT));
  EXPECT_EQ(shown.status, 0);
  ASSERT_GE(shown.rows.size(), 6U);
  EXPECT_EQ(std::vector<std::string>(shown.rows.begin(), shown.rows.begin() + 6),
            rows_of({TITLE_ROW, "", "1. Первая - \"шутка\" (C) 2026...", "вторая строка", "",
                     "2. Ещё одна: i(TM)"},
                    6));
}

// Without --force an existing file stays as it was, and no temporary file
// is left beside it; with --force it is replaced.
TEST(WineCollect, ReplacesAnExistingFileOnlyWithForce) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* message;
    std::string collection;
  };
  const Row rows[] = {
      {"without --force", {"in.txt"}, 1, "anech.txt already exists; use --force", "mine"},
      {"with --force", {"--force", "in.txt"}, 0, "", "1. joke\r\n\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    dir.write("anech.txt", "mine");
    const CollectResult outcome = run_collect(dir, wine_collect(row.arguments));
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), row.collection);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.txt", "anech.txt"}));
  }
}

// "-" for both: standard input and output carry bytes, no CR added or
// taken away, nothing cut at a Ctrl-Z.
TEST(WineCollect, StandardStreamsCarryBytesAsTheyAre) {
  TempDir dir;
  dir.write("in.txt",
            "a\r\nb\x1A"
            "c\n\nd\r\n");
  CollectOptions start = wine_collect({"-q", "-o", "-", "-"});
  start.input = ::open(dir.file("in.txt").c_str(), O_RDONLY | O_CLOEXEC);
  const CollectResult outcome = run_collect(dir, start);
  ::close(start.input);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "1. a\r\nbc\r\n\r\n2. d\r\n\r\n");
}

// As Windows programs do, the tool expands wildcards in its file arguments
// itself: the shell of Windows hands them over as typed.
TEST(WineCollect, ExpandsWildcardsInFileArguments) {
  TempDir dir;
  dir.write("b.u8", "second\n");
  dir.write("a.u8", "first\n");
  dir.write("other.txt", "not this one\n");
  const CollectResult outcome = run_collect(dir, wine_collect({"-q", "-o", "anech.txt", "*.u8"}));
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(dir.read("anech.txt"), "1. first\r\n\r\n2. second\r\n\r\n");
}

// Only a regular file that is none of the inputs becomes the collection:
// not the null device, a folder, or an input.
TEST(WineCollect, WritesOnlyARegularFileThatIsNoInput) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Row rows[] = {
      {"the null device", {"--force", "-o", "NUL", "in.txt"}, "NUL is a device, not a regular"},
      {"a folder", {"--force", "-o", "sub", "in.txt"}, "sub: Is a directory"},
      {"an input", {"--force", "-o", "in.txt", "in.txt"}, "in.txt is also an input"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    ::mkdir(dir.file("sub").c_str(), 0777);
    const CollectResult outcome = run_collect(dir, wine_collect(row.arguments));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
    EXPECT_EQ(dir.read("in.txt"), "joke\n");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.txt", "sub"}));
  }
}

// Without the C library's conversion, --from takes the system's code pages:
// the same jokes in each old set make the UTF-8 file's collection, and a
// name it does not know is wrong usage.
TEST(WineCollect, ReadsOldCharsetsWithFrom) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    int status;
  };
  const Row rows[] = {
      {"UTF-8", {}, "Ёж и кот\n%\nОно\n", 0},
      {"CP1251", {"--from", "CP1251"}, "\xA8\xE6 \xE8 \xEA\xEE\xF2\n%\n\xCE\xED\xEE\n", 0},
      {"KOI8-R", {"--from=koi8-r"}, "\xB3\xD6 \xC9 \xCB\xCF\xD4\n%\n\xEF\xCE\xCF\n", 0},
      {"an unknown set", {"--from", "NO-SUCH-SET"}, "joke\n", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", row.input);
    std::vector<std::string> arguments = row.arguments;
    arguments.insert(arguments.end(), {"-q", "-o", "-", "in.txt"});
    const CollectResult outcome = run_collect(dir, wine_collect(arguments));
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    EXPECT_EQ(outcome.out, row.status == 0 ? cp866("1. Ёж и кот\r\n\r\n2. Оно\r\n\r\n") : "");
  }
}
