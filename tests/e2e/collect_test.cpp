// jokes-collect as its users run it: what it makes, and what it refuses.

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

Outcome collect(const TempDir& dir, std::vector<std::string> arguments, bool unprivileged = false) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) {
    return {};
  }
  const std::string program =
      unprivileged ? runnable_copy(dir, JOKES_COLLECT_BINARY) : JOKES_COLLECT_BINARY;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::chdir(dir.path().c_str());
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close_range(3, ~0U, 0);
    if (unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
         ::setresuid(65534, 65534, 65534) != 0)) {
      ::_exit(126);
    }
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& word : arguments) {
      argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Outcome outcome;
  outcome.err = drain(err[0]);  // small; the tool writes little to either
  outcome.out = drain(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

std::set<std::string> entries(const TempDir& dir) {
  std::set<std::string> names;
  DIR* folder = ::opendir(dir.path().c_str());
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.insert(name);
    }
  }
  ::closedir(folder);
  return names;
}

}  // namespace

TEST(Collect, MakesANumberedCodePage866Collection) {
  TempDir dir;
  dir.write("in.txt", "Первая\n— шутка «тут»\n%\nВторая ☃\n%\n");
  const Outcome outcome = collect(dir, {"-o", "anech.txt", "in.txt"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(dir.read("anech.txt"),
            cp866("1. Первая\r\n- шутка \"тут\"\r\n\r\n2. Вторая ?\r\n\r\n"));
  EXPECT_NE(outcome.out.find("2 jokes"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("replaced by '?': 1"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.err.find("some runs will end with code 100"), std::string::npos);
  EXPECT_EQ(entries(dir), (std::set<std::string>{"in.txt", "anech.txt"}));
}

TEST(Collect, RepeatFillsTheJumpRangeWithRisingNumbers) {
  TempDir dir;
  dir.write("in.txt", "one\n\ntwo\n");
  const Outcome outcome = collect(dir, {"--repeat", "in.txt"});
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
      {"unknown option", {"--shout", "in.txt"}, 2, "unknown option"},
      {"size is not a number", {"--size=lots", "in.txt"}, 2, "--size takes"},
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
    const Outcome outcome = collect(dir, row.arguments, row.unprivileged);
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
  const Outcome outcome = collect(dir, {"--force", "-q", "in.txt"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(dir.read("anech.txt"), "1. joke\r\n\r\n");
  EXPECT_EQ(outcome.out, "");
}
