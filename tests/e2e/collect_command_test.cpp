// jokes-collect's command line: the inputs and options it refuses, the
// limits of what it reads, and what it says (help, version, progress,
// warnings).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <set>
#include <string>
#include <vector>

#include "collect_run.h"
#include "e2e_support.h"
#include "programs_under_test.h"

namespace {

// A process that writes line ("y\n") into a pipe for as long as anyone
// reads it, as yes(1) does. Returns the end to read.
int endless_input(pid_t& writer, const std::string& line = "y\n") {
  int ends[2];
  if (::pipe(ends) != 0) {
    return -1;
  }
  writer = ::fork();
  if (writer == 0) {
    ::close(ends[0]);
    ::signal(SIGPIPE, SIG_DFL);
    std::string lines;
    for (int i = 0; i < 32768; ++i) {
      lines += line;
    }
    while (::write(ends[1], lines.data(), lines.size()) > 0) {
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  return ends[0];
}

// A limit of the address space, none under the sanitizers, which reserve
// more than any limit here.
rlim_t address_space_of(rlim_t limit) {
#ifdef JOKES_SANITIZED
  static_cast<void>(limit);
  return RLIM_INFINITY;
#else
  return limit;
#endif
}

}  // namespace

// Each refusal names its cause, exits non-zero and leaves no file behind.
TEST(Collect, RefusesBadInputAndLeavesNothingBehind) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* message;
    bool unprivileged = false;
  };
  const Row rows[] = {
      {"missing input", {"nothing.txt"}, 1, "nothing.txt: No such file or directory"},
      {"unreadable input", {"secret.txt"}, 1, "secret.txt: Permission denied", true},
      {"input is a folder", {"sub"}, 1, "sub: Is a directory"},
      {"existing output", {"-o", "taken.txt", "in.txt"}, 1, "taken.txt already exists"},
      {"no jokes", {"blank.txt"}, 1, "no jokes found"},
      {"a fortune index", {"in.dat"}, 1, "not a text file"},
      {"a fortune index read in a set", {"--from=CP1251", "in.dat"}, 1, "not a text file"},
      {"CP1251 without --from",
       {"old.txt"},
       1,
       "old.txt: line 2 (byte 0xCE) is not UTF-8;\n"
       "the file looks like CP1251: read it with --from CP1251\n"},
      {"KOI8-R without --from",
       {"koi.txt"},
       1,
       "the file looks like KOI8-R: read it with --from KOI8-R"},
      {"CP866 without --from",
       {"cp866.txt"},
       1,
       "cp866.txt: line 1 (byte 0x8E) is not UTF-8;\n"
       "the file looks like CP866: read it with --from CP866\n"},
      {"overlong forms of '.' and ESC",
       {"overlong.txt"},
       1,
       "overlong.txt: line 1 (byte 0xC0) is not UTF-8;\n"
       "name the file's character set with --from\n"},
      {"UTF-8 with one bad byte",
       {"in.txt", "damaged.txt"},
       1,
       "damaged.txt: line 2 (byte 0xFF) is not valid UTF-8;\n"
       "mend it, or name the file's character set with --from\n"},
      {"a byte the set lacks",
       {"--from", "CP1251", "lacks.txt"},
       1,
       "lacks.txt: line 2 (byte 0x98) is not CP1251\n"},
      {"damaged UTF-16",
       {"odd16.txt"},
       1,
       "odd16.txt: UTF-16 (by its byte-order mark) damaged at byte 4"},
      {"an unknown set",
       {"--from", "NO-SUCH-SET", "in.txt"},
       2,
       "--from: no character set 'NO-SUCH-SET' is known here"},
      {"a file known to be over the limit",
       {"big.txt"},
       1,
       "big.txt: 65 MiB,\nmore than the 64 MiB any joke file comes near\n"},
      {"inputs over the limit together",
       {"in.txt", "limit.txt"},
       1,
       "the inputs hold 65 MiB in all, up to limit.txt:\nmore than the 64 MiB one run takes\n"},
      {"no input named", {}, 2, "no input file given"},
      {"unknown option", {"--shout=loud", "in.txt"}, 2, "unknown option --shout\n"},
      {"unknown short option", {"-qx", "in.txt"}, 2, "unknown option -x\n"},
      {"option without its value", {"in.txt", "--output"}, 2, "option --output needs a value"},
      {"size is not a number", {"--size=lots", "in.txt"}, 2, "--size takes"},
      {"wrap width too narrow", {"--wrap=19", "in.txt"}, 2, "--wrap takes 0"},
      {"wrap width too wide", {"--wrap=65536", "in.txt"}, 2, "--wrap takes 0"},
      {"--check with an option of making",
       {"--check", "-w", "40", "--force", "in.txt"},
       2,
       "--wrap has no use with --check,\nwhich reads the collection as it is\n"},
      {"an empty --from", {"--from=", "in.txt"}, 2, "--from needs the name of a character set\n"},
      {"UTF-32 by its mark, little-endian",
       {"u32le.txt"},
       1,
       "u32le.txt: UTF-32 (by its byte-order mark), not read here;\n"},
      {"UTF-32 by its mark, big-endian", {"u32be.txt"}, 1, "u32be.txt: UTF-32 (by its"},
      {"a name with control bytes",
       {"a\x1B[2J\rb.txt"},
       1,
       "jokes-collect: a?[2J?b.txt: No such file or directory\n"},
      {"a folder that takes no new file",
       {"-o", "shut/new.txt", "in.txt"},
       1,
       "the folder shut cannot take a new file (shut/new.txt):\nPermission denied\n",
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    dir.write("secret.txt", "joke\n", 0);
    dir.write("blank.txt", "\n\n%\n%\n");
    dir.write("in.dat", std::string("\0\0\0\2", 4));
    dir.write("taken.txt", "mine");
    dir.write("old.txt", "Ok\n\xCE\xED\xEE \xE8 \xEA\xEE\xF2\n");
    dir.write("koi.txt", "\xEF\xCE\xCF \xC9 \xCB\xCF\xD4\n");
    dir.write("cp866.txt", "\x8E\xAD\xAE \xA8 \xAA\xAE\xE2\r\n");
    dir.write("overlong.txt", "a\xC0\xAE\xE0\x80\x9B[31m\n");
    dir.write("damaged.txt", "Ёж\nи \xFF кот\n");
    dir.write("lacks.txt", "\xCE\xED\xEE\n\x98\n");
    dir.write("odd16.txt", std::string("\xFF\xFE"
                                       "a\0b",
                                       5));
    ::mkdir(dir.file("sub").c_str(), 0777);
    ::mkdir(dir.file("shut").c_str(), 0555);
    dir.write("u32le.txt", std::string("\xFF\xFE\0\0a\0\0\0", 8));
    dir.write("u32be.txt", std::string("\0\0\xFE\xFF\0\0\0a", 8));
    // Sparse: their size is all the tool may look at before refusing them.
    dir.write("big.txt", "");
    dir.write("limit.txt", "");
    ASSERT_EQ(::truncate(dir.file("big.txt").c_str(), off_t{65} << 20U), 0);
    ASSERT_EQ(::truncate(dir.file("limit.txt").c_str(), off_t{64} << 20U), 0);
    if (row.unprivileged) {
      runnable_copy(dir, JOKES_COLLECT_PROGRAM);  // in place before the folder is listed
    }
    const std::set<std::string> before = names_in(dir);
    const CollectResult outcome = run_collect(dir, {row.arguments, -1, row.unprivileged});
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
    EXPECT_EQ(names_in(dir), before);
    EXPECT_EQ(dir.read("taken.txt"), "mine");
  }
}

// /dev/zero and yes(1) are refused at the stated limit; under a memory limit
// far above it, as an input that took all memory would not be.
TEST(Collect, RefusesEndlessInputInBoundedMemory) {
  const rlim_t memory = address_space_of(rlim_t{1} << 30U);
  {
    SCOPED_TRACE("/dev/zero");
    TempDir dir;
    const CollectResult outcome =
        run_collect(dir, {.arguments = {"/dev/zero"}, .address_space = memory});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("/dev/zero: not a text file"), std::string::npos) << outcome.err;
    EXPECT_EQ(names_in(dir), std::set<std::string>{});
  }
  {
    SCOPED_TRACE("yes");
    TempDir dir;
    pid_t writer = -1;
    const int input = endless_input(writer);
    const CollectRun child =
        start_collect(dir, {.arguments = {"-"}, .input = input, .address_space = memory});
    ::close(input);
    const CollectResult outcome = wait_for_collect(child);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("standard input: more than 64 MiB,\nmore than any joke file holds"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(names_in(dir), std::set<std::string>{});
  }
}

// --check reads a collection that never ends to the 64 MiB limit, says so,
// and takes little more memory than those 64 MiB: not a record per row,
// whether the rows are short ("y"), empty or each a joke number. The joke
// the limit cuts ("1. j" of "1. jokes") is no joke of its own that never
// comes first.
TEST(Collect, CheckReadsEndlessInputToItsLimitInBoundedMemory) {
  struct Row {
    const char* line;
    rlim_t memory;
    int status;
  };
  const Row rows[] = {
      {"y\n", rlim_t{128} << 20U, 1},
      {"\n", rlim_t{128} << 20U, 1},
      {"1. joke\r\n\r\n", rlim_t{256} << 20U, 0},
      {"1. jokes\r\n\r\n", rlim_t{256} << 20U, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    TempDir dir;
    pid_t writer = -1;
    const int input = endless_input(writer, row.line);
    const CollectRun child = start_collect(dir, {.arguments = {"--check", "/dev/stdin"},
                                                 .input = input,
                                                 .address_space = address_space_of(row.memory)});
    ::close(input);
    const CollectResult endless = wait_for_collect(child);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(endless.status, row.status) << endless.err;
    EXPECT_NE(endless.out.find("/dev/stdin: read to the 64 MiB limit, and checked no farther\n"),
              std::string::npos)
        << endless.out << endless.err;
  }
  TempDir dir;
  const CollectResult zero =
      run_collect(dir, {.arguments = {"--check", "/dev/zero"},
                        .address_space = address_space_of(rlim_t{128} << 20U)});
  EXPECT_EQ(zero.status, 1);
  EXPECT_NE(zero.out.find("/dev/zero: read to the 64 MiB limit, and checked no farther\n"),
            std::string::npos)
      << zero.out << zero.err;
}

// "-" is standard input for --check as for every input, and the name it
// prints goes through the filter every name does: no byte of it acts on a
// terminal.
TEST(Collect, CheckReadsStandardInputAndShowsNamesSafely) {
  TempDir dir;
  const std::string name = "a\x1B[2J\rb.txt";
  dir.write(name, "1. joke\r\n\r\n");
  const int input = ::open(dir.file(name).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  const CollectResult piped = run_collect(dir, {.arguments = {"--check", "-"}, .input = input});
  ::close(input);
  EXPECT_EQ(piped.err, "");
  EXPECT_TRUE(piped.out.starts_with("standard input: 1 joke number (1 different)\n")) << piped.out;
  const CollectResult named = run_collect(dir, {{"--check", name}});
  EXPECT_TRUE(named.out.starts_with("a?[2J?b.txt: 1 joke number (1 different)\n")) << named.out;
  EXPECT_EQ(named.out.find('\x1B'), std::string::npos);
}

// On a terminal a large input shows how far its reading has come, counted
// for that file alone, and the line is gone before anything else is said.
// (Where standard error is not a terminal, as in every test above, nothing
// of it shows.)
TEST(Collect, ProgressOnATerminalIsPerFileAndClearedBeforeAMessage) {
  TempDir dir;
  const std::string large(std::size_t{9} << 20U, 'x');
  dir.write("a.txt", large);
  dir.write("b.txt", large);
  const RunResult run =
      run_jokes(dir, {.terminal = {.rows = 3},
                      .launcher = {.command = {JOKES_COLLECT_PROGRAM, "-o", "-", "a.txt", "b.txt",
                                               "nothing.txt"}}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("jokes-collect: reading b.txt: 9 of 9 MiB"), std::string::npos);
  EXPECT_EQ(run.rows, rows_of({"jokes-collect: nothing.txt: No such file or directory"}, 3));
}

// The version is the one the project is built as.
TEST(Collect, VersionIsTheBuildsOwn) {
  TempDir dir;
  const CollectResult outcome = run_collect(dir, {{"--version"}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, std::string("jokes-collect ") + JOKES_VERSION + "\n");
}

TEST(Collect, HelpFitsEightyColumns) {
  TempDir dir;
  const CollectResult outcome = run_collect(dir, {{"--help"}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find("--from=CHARSET"), std::string::npos);
  expect_rows_fit_80_columns(outcome.out);
}

// The warning that some runs find no joke comes whenever --check would say
// so, and is read on an 80-column terminal;
// -q, which asks for silence, silences it too.
TEST(Collect, SmallCollectionWarningFitsEightyColumnsAndQuietSilencesIt) {
  TempDir dir;
  dir.write("in.txt", "joke\n");
  const CollectResult warned =
      run_collect(dir, {{"-o", "a-collection-with-a-long-name.txt", "in.txt"}});
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.err,
            "jokes-collect: warning: 100.000% of runs will end with code 100: jokes\n"
            "jumps up to 2534961 bytes in and needs a joke number with 20 rows\n"
            "after the jump; the collection holds 11 bytes. Use --repeat to fill it.\n");
  expect_rows_fit_80_columns(warned.err);
  // Past the jump range, but with too few rows after the farthest jump.
  const CollectResult near = run_collect(dir, {{"--size=2535000", "-o", "near.txt", "in.txt"}});
  EXPECT_EQ(near.status, 0);
  EXPECT_NE(near.err.find("warning: 0.006% of runs will end with code 100"), std::string::npos)
      << near.err;
  dir.write("utf8.txt", "Ёж\n");
  const CollectResult quiet = run_collect(dir, {{"-q", "--from", "KOI8-R", "in.txt", "utf8.txt"}});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");  // nor the note that utf8.txt is read as UTF-8
}
