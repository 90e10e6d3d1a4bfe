// jokes-collect's output: it writes only a regular file of its own, never
// replaces what it did not mean to, and leaves nothing behind whatever ends
// the run.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>

#include <set>
#include <string>
#include <vector>

#include "collect_run.h"
#include "e2e_support.h"
#include "programs_under_test.h"

namespace {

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

// The file type bits of what name is itself; 0 if there is nothing.
mode_t type_of(const std::string& name) {
  struct stat status {};
  return ::lstat(name.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// The folder's names that are not among the given ones.
std::set<std::string> others(const TempDir& dir, const std::set<std::string>& known) {
  std::set<std::string> names = names_in(dir);
  for (const std::string& name : known) {
    names.erase(name);
  }
  return names;
}

// A run on a file system like FAT: no unnamed files, no links, no modes.
CollectOptions without_unnamed_files(CollectOptions start) {
  start.preload.insert(start.preload.begin(), NO_UNNAMED_FILES_SHIM);
  return start;
}

}  // namespace

// The new collection keeps the old one's mode and, where the system lets
// (as root), its owner, so that its user's jokes can still open it; where
// the file system has no modes it is written all the same.
TEST(Collect, ForceReplacesAnExistingCollection) {
  for (const bool fat : {false, true}) {
    SCOPED_TRACE(fat ? "no modes, no unnamed files" : "unnamed staging file");
    TempDir dir;
    dir.write("in.txt", "joke\n");
    dir.write("anech.txt", "old");
    ASSERT_EQ(::chmod(dir.file("anech.txt").c_str(), 0604), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
      ASSERT_EQ(::chown(dir.file("anech.txt").c_str(), 1234, 5678), 0);
    }
    const CollectOptions start{{"--force", "-q", "in.txt"}};
    const CollectResult outcome = run_collect(dir, fat ? without_unnamed_files(start) : start);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), "1. joke\r\n\r\n");
    EXPECT_EQ(outcome.out, "");
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("anech.txt").c_str(), &status), 0);
    if (!fat) {
      EXPECT_EQ(status.st_mode & 07777U, 0604U);
    }
    if (root && !fat) {
      EXPECT_EQ(status.st_uid, 1234U);
      EXPECT_EQ(status.st_gid, 5678U);
    }
  }
}

// The file size limit fails the write, as a full disk does, rather than
// ending the run unexplained: a message, status 1 and not even a temporary
// file, unnamed or named.
TEST(Collect, TheFileSizeLimitFailsTheWriteAndLeavesNoFile) {
  for (const bool fat : {false, true}) {
    SCOPED_TRACE(fat ? "named staging file" : "unnamed staging file");
    TempDir dir;
    dir.write("in.txt", "joke\n");
    const CollectOptions start{.arguments = {"--size=4000000", "in.txt"},
                               .file_size = rlim_t{1} << 20U};
    const CollectResult outcome = run_collect(dir, fat ? without_unnamed_files(start) : start);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "jokes-collect: anech.txt: File too large\n");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"in.txt"});
  }
}

// The output file is checked at the start, and once more as the collection
// takes its name: one that appears meanwhile is not replaced, by each way
// the file system allows that.
TEST(Collect, LeavesAnOutputThatAppearsWhileItRuns) {
  struct Row {
    const char* name;
    bool fat;
    std::vector<std::string> environment;
  };
  const Row rows[] = {
      {"an unnamed file linked", false, {}},
      {"a named file renamed", true, {}},
      {"a named file, no refusing rename", true, {"NO_RENAME_FLAGS=1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("in.fifo").c_str(), 0666), 0);
    const CollectOptions start{.arguments = {"-o", "anech.txt", "in.fifo"},
                               .environment = row.environment};
    const CollectRun child = start_collect(dir, row.fat ? without_unnamed_files(start) : start);
    const int fifo = open_when_read(dir.file("in.fifo"), child.pid);
    ASSERT_GE(fifo, 0);
    dir.write("anech.txt", "mine");
    ASSERT_EQ(::write(fifo, "joke\n", 5), 5);
    ::close(fifo);
    const CollectResult outcome = wait_for_collect(child);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("anech.txt already exists; use --force"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), "mine");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.fifo", "anech.txt"}));
  }
}

// A symbolic link that takes the name in the last instant is named as one,
// with no word of --force, which would not replace it either.
TEST(Collect, ALinkAppearingAsTheCollectionIsNamedGetsNoForceHint) {
  for (const bool fat : {false, true}) {
    SCOPED_TRACE(fat ? "named staging file" : "unnamed staging file");
    TempDir dir;
    dir.write("in.txt", "joke\n");
    const CollectOptions start{.arguments = {"in.txt"},
                               .preload = {STAGING_FAULTS_SHIM},
                               .environment = {"LINK_AT_FSYNC=anech.txt"}};
    const CollectResult outcome = run_collect(dir, fat ? without_unnamed_files(start) : start);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "jokes-collect: anech.txt is a symbolic link, not a regular file:\n"
              "it is left as it is;\nname the file it leads to\n");
    EXPECT_EQ(type_of(dir.file("anech.txt")), S_IFLNK);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.txt", "anech.txt"}));
  }
}

TEST(Collect, DashAsOutputIsStandardOutput) {
  TempDir dir;
  dir.write("in.txt", "joke\n");
  const CollectResult outcome = run_collect(dir, {{"-o", "-", "in.txt"}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "1. joke\r\n\r\n");
  EXPECT_NE(outcome.err.find("standard output: 1 joke read, 0 repeats dropped, 1 written\n"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(names_in(dir), std::set<std::string>{"in.txt"});
}

// Only a regular file becomes the collection: whatever else the output's
// name holds is left as it is, --force or not, and the message says what it
// is, with no word of --force.
TEST(Collect, WritesOnlyARegularFile) {
  enum class Make { NOTHING, DEVICE, PIPE, SOCKET, LINK, FOLDER };
  struct Row {
    const char* name;
    Make make;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Row rows[] = {
      {"a device node", Make::DEVICE, {"--force", "-o", "out", "in.txt"}, "out is a device, not"},
      {"the system's null device",
       Make::NOTHING,
       {"-o", "/dev/null", "in.txt"},
       "/dev/null is a device, not a regular file"},
      {"a named pipe", Make::PIPE, {"--force", "-o", "out", "in.txt"}, "out is a named pipe, not"},
      {"a socket", Make::SOCKET, {"--force", "-o", "out", "in.txt"}, "out is a socket, not"},
      {"a symbolic link",
       Make::LINK,
       {"--force", "-o", "out", "in.txt"},
       "out is a symbolic link, not a regular file:\nit is left as it is;\nname the file it"},
      {"a folder", Make::FOLDER, {"--force", "-o", "out", "in.txt"}, "out: Is a directory\n"},
      {"a folder named with a slash",
       Make::FOLDER,
       {"-o", "out/", "in.txt"},
       "out/: Is a directory\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    dir.write("target.txt", "mine");
    const std::string out = dir.file("out");
    if (row.make == Make::DEVICE && ::mknod(out.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
      std::printf("skipped %s: making a device node needs root\n", row.name);
      continue;
    }
    if (row.make == Make::PIPE) {
      ASSERT_EQ(::mkfifo(out.c_str(), 0666), 0);
    } else if (row.make == Make::SOCKET) {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(out.size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, out.c_str());
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
      ::close(fd);
    } else if (row.make == Make::LINK) {
      ASSERT_EQ(::symlink("target.txt", out.c_str()), 0);
    } else if (row.make == Make::FOLDER) {
      ASSERT_EQ(::mkdir(out.c_str(), 0777), 0);
    }
    const mode_t type = type_of(out);
    const std::set<std::string> before = names_in(dir);
    const CollectResult outcome = run_collect(dir, {row.arguments});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("--force"), std::string::npos) << outcome.err;
    EXPECT_EQ(type_of(out), type);
    EXPECT_EQ(names_in(dir), before);
    EXPECT_EQ(dir.read("target.txt"), "mine");
  }
}

// An output that is also an input, by any name, would fold the old
// collection back into itself: refused, even with --force.
TEST(Collect, RefusesAnOutputThatIsAlsoAnInput) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    bool input_on_standard_input = false;
    std::vector<std::string> wrapper;
  };
  const Row rows[] = {
      {"the same name", {"--force", "-o", "in.txt", "in.txt"}},
      {"standard output appending to an input",
       {"-q", "-o", "-", "in.txt"},
       false,
       {"/bin/sh", "-c", "exec \"$@\" >> in.txt", "sh"}},
      {"among the other inputs", {"--force", "-o", "in.txt", "other.txt", "in.txt"}},
      {"a hard link of an input", {"--force", "-o", "link.txt", "in.txt"}},
      {"a symbolic link as the input", {"--force", "-o", "in.txt", "alias.txt"}},
      {"standard input", {"--force", "-o", "in.txt", "-"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    dir.write("other.txt", "another\n");
    ASSERT_EQ(::link(dir.file("in.txt").c_str(), dir.file("link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("in.txt", dir.file("alias.txt").c_str()), 0);
    const std::set<std::string> before = names_in(dir);
    const int input =
        row.input_on_standard_input ? ::open(dir.file("in.txt").c_str(), O_RDONLY) : -1;
    CollectOptions start{row.arguments, input};
    start.wrapper = row.wrapper;
    const CollectResult outcome = run_collect(dir, start);
    if (input >= 0) {
      ::close(input);
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(" is also an input:\nwrite the collection to another file"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(dir.read("in.txt"), "joke\n");
    EXPECT_EQ(names_in(dir), before);
  }
}

// Where no unnamed file can be made (FAT), a named staging file takes its
// place and nothing of it stays; a name of 250 characters, valid on every
// common file system, is no longer one once staged; a new file gets the
// usual mode, though the file system sets none.
TEST(Collect, WritesWhereNoUnnamedFileCanBeMade) {
  const std::string long_name(250, 'x');
  struct Row {
    const char* name;
    bool fat;
    std::vector<std::string> arguments;
    std::string output;
  };
  const Row rows[] = {
      {"a new file, no unnamed files", true, {"in.txt"}, "anech.txt"},
      {"a long name replaced, no unnamed files",
       true,
       {"-f", "-o", long_name, "in.txt"},
       long_name},
      {"a long name replaced", false, {"-f", "-o", long_name, "in.txt"}, long_name},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    if (row.arguments[0] == "-f") {
      dir.write(row.output, "old", 0600);
    }
    const CollectOptions start{row.arguments};
    const CollectResult outcome = run_collect(dir, row.fat ? without_unnamed_files(start) : start);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read(row.output), "1. joke\r\n\r\n");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.txt", row.output}));
    if (row.arguments[0] != "-f") {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      struct stat status {};
      ::stat(dir.file(row.output).c_str(), &status);
      EXPECT_EQ(status.st_mode & 0777U, 0666U & ~mask);
    }
  }
}

// A named staging file outlives no signal that ends the run, whether it
// comes from the keyboard, the session, a timer or another program.
TEST(Collect, NoSignalLeavesTheNamedStagingFile) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1};
  for (const int signal_number : signals) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDir dir;
    dir.write("in.txt", "joke\n");
    const CollectResult outcome = run_collect(
        dir, without_unnamed_files(
                 {.arguments = {"in.txt"},
                  .preload = {STAGING_FAULTS_SHIM},
                  .environment = {"SIGNAL_AT_FSYNC=" + std::to_string(signal_number)}}));
    EXPECT_EQ(outcome.signal, signal_number);
    EXPECT_EQ(names_in(dir), std::set<std::string>{"in.txt"});
  }
}

// A kill, which nothing can catch, may leave the staging file: its name says
// what it is, and the next run for that output names it.
TEST(Collect, AKilledRunsStagingFileIsNamedByTheNext) {
  TempDir dir;
  dir.write("in.txt", "joke\n");
  const CollectResult killed = run_collect(
      dir, without_unnamed_files({.arguments = {"in.txt"},
                                  .preload = {STAGING_FAULTS_SHIM},
                                  .environment = {"SIGNAL_AT_FSYNC=" + std::to_string(SIGKILL)}}));
  EXPECT_EQ(killed.signal, SIGKILL);
  const std::set<std::string> left = others(dir, {"in.txt"});
  ASSERT_EQ(left.size(), 1U);
  const std::string staged = *left.begin();
  EXPECT_TRUE(staged.starts_with("anech.txt.jokes-collect-")) << staged;
  EXPECT_TRUE(staged.ends_with(".tmp")) << staged;

  const CollectResult quiet = run_collect(dir, {{"-q", "in.txt"}});
  EXPECT_EQ(quiet.err, "");  // -q holds back the warning too
  const CollectResult next = run_collect(dir, {{"--force", "in.txt"}});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find("warning: " + staged + " is a collection\na killed run left unfinished"),
            std::string::npos)
      << next.err;
  EXPECT_EQ(dir.read("anech.txt"), "1. joke\r\n\r\n");
}

// When the finished collection cannot take its name, the staging file goes
// too, and an existing output stays as it was.
TEST(Collect, AFailedRenameLeavesNoStagingFile) {
  struct Row {
    const char* name;
    bool fat;
    bool force;
  };
  const Row rows[] = {
      {"unnamed, replacing", false, true},
      {"named, replacing", true, true},
      {"named, a new file", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    if (row.force) {
      dir.write("anech.txt", "mine");
    }
    const std::set<std::string> before = names_in(dir);
    CollectOptions start{.arguments = {"in.txt"},
                         .preload = {STAGING_FAULTS_SHIM},
                         .environment = {"RENAME_FAILS=1"}};
    if (row.force) {
      start.arguments.insert(start.arguments.begin(), "--force");
    }
    const CollectResult outcome = run_collect(dir, row.fat ? without_unnamed_files(start) : start);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("anech.txt: Input/output error"), std::string::npos) << outcome.err;
    EXPECT_EQ(names_in(dir), before);
    if (row.force) {
      EXPECT_EQ(dir.read("anech.txt"), "mine");
    }
  }
}
