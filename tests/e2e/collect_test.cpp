// jokes-collect as its users run it: what it makes, and what it refuses.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include <set>
#include <string>
#include <vector>

#include "collect_run.h"
#include "e2e_support.h"

namespace {

// A process that writes "y\n" into a pipe for as long as anyone reads it,
// as yes(1) does. Returns the end to read.
int endless_input(pid_t& writer) {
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
      lines += "y\n";
    }
    while (::write(ends[1], lines.data(), lines.size()) > 0) {
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  return ends[0];
}

// Opens the named pipe for writing once the child has it open for reading:
// then it is past its start. -1 if the child ends first.
int open_when_read(const std::string& fifo, pid_t child) {
  for (;;) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, 0);
      return fd;
    }
    siginfo_t info{};
    if (errno != ENXIO ||
        ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != 0) {
      return -1;
    }
    const timespec pause{0, 1'000'000};
    ::nanosleep(&pause, nullptr);
  }
}

}  // namespace

TEST(Collect, MakesANumberedCodePage866Collection) {
  TempDir dir;
  dir.write("in.txt", "Первая\n— шутка «тут»\n%\nВторая ☃\n%\n");
  const Outcome outcome = collect(dir, {{"-o", "anech.txt", "in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(dir.read("anech.txt"),
            cp866("1. Первая\r\n- шутка \"тут\"\r\n\r\n2. Вторая ?\r\n\r\n"));
  EXPECT_NE(outcome.out.find("2 jokes"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("anech.txt: 1 character code page 866 cannot hold, replaced by '?'"),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.err.find("some runs will end with code 100"), std::string::npos);
  EXPECT_EQ(entries(dir), (std::set<std::string>{"in.txt", "anech.txt"}));
}

TEST(Collect, RepeatFillsTheJumpRangeWithRisingNumbers) {
  TempDir dir;
  dir.write("in.txt", "one\n\ntwo\n");
  const Outcome outcome = collect(dir, {{"--repeat", "in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const std::string collection = dir.read("anech.txt");
  EXPECT_GE(collection.size(), 2'540'000U);
  EXPECT_EQ(collection.substr(0, 22), "1. one\r\n\r\n2. two\r\n\r\n3.");
  EXPECT_EQ(outcome.err, "");
}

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
      {"no input named", {}, 2, "no input file given"},
      {"unknown option", {"--shout=loud", "in.txt"}, 2, "unknown option --shout\n"},
      {"unknown short option", {"-qx", "in.txt"}, 2, "unknown option -x\n"},
      {"option without its value", {"in.txt", "--output"}, 2, "option --output needs a value"},
      {"size is not a number", {"--size=lots", "in.txt"}, 2, "--size takes"},
      {"wrap width too narrow", {"--wrap=19", "in.txt"}, 2, "--wrap takes 0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    dir.write("secret.txt", "joke\n", 0);
    dir.write("blank.txt", "\n\n%\n%\n");
    dir.write("in.dat", std::string("\0\0\0\2", 4));
    dir.write("taken.txt", "mine");
    ::mkdir(dir.file("sub").c_str(), 0777);
    if (row.unprivileged) {
      runnable_copy(dir, JOKES_COLLECT_BINARY);  // in place before the folder is listed
    }
    const std::set<std::string> before = entries(dir);
    const Outcome outcome = collect(dir, {row.arguments, -1, row.unprivileged});
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
    EXPECT_EQ(entries(dir), before);
    EXPECT_EQ(dir.read("taken.txt"), "mine");
  }
}

TEST(Collect, ForceReplacesAnExistingCollection) {
  TempDir dir;
  dir.write("in.txt", "joke\n");
  dir.write("anech.txt", "old");
  const Outcome outcome = collect(dir, {{"--force", "-q", "in.txt"}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(dir.read("anech.txt"), "1. joke\r\n\r\n");
  EXPECT_EQ(outcome.out, "");
}

// Nothing of the input reaches a screen as anything but text: no overlong
// form decoded into a control byte or a joke number, no control byte, no
// line end but CR LF.
TEST(Collect, BadInputNeverReachesTheCollection) {
  struct Row {
    const char* name;
    std::string input;
    std::string collection;
    const char* summary;
  };
  const Row rows[] = {
      {"overlong forms of '.', ESC, BEL, CR and LF",
       "a\xC0\xAE b \xE0\x80\x9B[31m \xC0\x87\xC0\x8D\xC0\x8A"
       "2. fake\n",
       "1. a?? b ???[31m ??????2. fake\r\n\r\n",
       "11 invalid UTF-8 sequences in the input, replaced by '?'"},
      {"control bytes",
       "a\x08"
       "b\x07"
       "c\x1B[2Jd\x1A\x7F\te\n",
       "1. abc[2Jd\te\r\n\r\n", "5 control characters in the input left out"},
      {"lone CR, LF and CR LF line ends", "old\rmac\r\rnew\nunix\n\ndos\r\nfile\r\n",
       "1. old\r\nmac\r\n\r\n2. new\r\nunix\r\n\r\n3. dos\r\nfile\r\n\r\n",
       "3 jokes (3 different), 47 bytes"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", row.input);
    const Outcome outcome = collect(dir, {{"in.txt"}});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), row.collection);
    EXPECT_NE(outcome.out.find(row.summary), std::string::npos) << outcome.out;
  }
}

// /dev/zero and yes(1) are refused at the stated limit; under a memory limit
// far above it, as an input that took all memory would not be.
TEST(Collect, RefusesEndlessInputInBoundedMemory) {
#ifdef JOKES_SANITIZED
  const rlim_t memory = RLIM_INFINITY;  // the sanitizers reserve more address space than this
#else
  const rlim_t memory = rlim_t{1} << 30U;
#endif
  {
    SCOPED_TRACE("/dev/zero");
    TempDir dir;
    const Outcome outcome = collect(dir, {.arguments = {"/dev/zero"}, .address_space = memory});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("/dev/zero: not a text file"), std::string::npos) << outcome.err;
    EXPECT_EQ(entries(dir), std::set<std::string>{});
  }
  {
    SCOPED_TRACE("yes");
    TempDir dir;
    pid_t writer = -1;
    const int input = endless_input(writer);
    const Child child =
        start_collect(dir, {.arguments = {"-"}, .input = input, .address_space = memory});
    ::close(input);
    const Outcome outcome = finish(child);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("-: the input passes 64 MiB"), std::string::npos) << outcome.err;
    EXPECT_EQ(entries(dir), std::set<std::string>{});
  }
}

// A run killed halfway through writing (here by the file size limit's
// signal, as surely as by Ctrl-C) leaves not even a temporary file.
TEST(Collect, AKillWhileWritingLeavesNoFileBehind) {
  TempDir dir;
  dir.write("in.txt", "joke\n");
  const Outcome outcome =
      collect(dir, {.arguments = {"--size=4000000", "in.txt"}, .file_size = rlim_t{1} << 20U});
  EXPECT_EQ(outcome.signal, SIGXFSZ);
  EXPECT_EQ(entries(dir), std::set<std::string>{"in.txt"});
}

// The output file is checked at the start, and once more as the collection
// takes its name: one that appears meanwhile is not replaced.
TEST(Collect, LeavesAnOutputThatAppearsWhileItRuns) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("in.fifo").c_str(), 0666), 0);
  const Child child = start_collect(dir, {{"-o", "anech.txt", "in.fifo"}});
  const int fifo = open_when_read(dir.file("in.fifo"), child.pid);
  ASSERT_GE(fifo, 0);
  dir.write("anech.txt", "mine");
  ASSERT_EQ(::write(fifo, "joke\n", 5), 5);
  ::close(fifo);
  const Outcome outcome = finish(child);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("anech.txt already exists; use --force"), std::string::npos)
      << outcome.err;
  EXPECT_EQ(dir.read("anech.txt"), "mine");
  EXPECT_EQ(entries(dir), (std::set<std::string>{"in.fifo", "anech.txt"}));
}

TEST(Collect, DashAsOutputIsStandardOutput) {
  TempDir dir;
  dir.write("in.txt", "joke\n");
  const Outcome outcome = collect(dir, {{"-o", "-", "in.txt"}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "1. joke\r\n\r\n");
  EXPECT_NE(outcome.err.find("standard output: 1 joke (1 different), 11 bytes\n"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(entries(dir), std::set<std::string>{"in.txt"});
}

// The words take 80 columns after the number: one too many by default.
TEST(Collect, WrapsAt79ColumnsUnlessTold) {
  const std::string words =
      "abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd ab";
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string collection;
  };
  const Row rows[] = {
      {"by default",
       {"in.txt"},
       words,
       "1. abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd\r\n"
       "ab\r\n\r\n"},
      {"--wrap 80", {"--wrap", "80", "in.txt"}, words, "1. " + words + "\r\n\r\n"},
      {"--wrap 0",
       {"--wrap", "0", "in.txt"},
       words + " " + words,
       "1. " + words + " " + words + "\r\n\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", row.input + "\n");
    const Outcome outcome = collect(dir, {row.arguments});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), row.collection);
  }
}

TEST(Collect, HelpFitsEightyColumns) {
  TempDir dir;
  const Outcome outcome = collect(dir, {{"--help"}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find("--wrap"), std::string::npos);
  std::size_t start = 0;
  for (std::size_t end = 0; (end = outcome.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = outcome.out.substr(start, end - start);
    EXPECT_LE(line.size(), 80U) << line;
  }
}
