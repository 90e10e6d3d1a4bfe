#include <sys/wait.h>
#include <unistd.h>

#include "e2e_support.h"

// Runs started together (a login opening many terminals at once) take turns
// with the log: every record is there, whole, and nothing else changed.
TEST(Load, TwoHundredRunsAtOnceAllKeepTheirRecords) {
  REQUIRE_FAKETIME();
  constexpr int RUNS = 200;
  TempDir dir;
  prepare(dir, demo());
  RunOptions options;
  options.fake_time = "2026-12-18 12:34:56.78";
  std::vector<pid_t> runs;
  for (int i = 0; i < RUNS; ++i) {
    runs.push_back(start_without_terminal(dir, options));
  }
  for (const pid_t pid : runs) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string expected;
  for (int i = 0; i < RUNS; ++i) {
    expected += "Friday, 18.12.2026 - 12:34:56.78\r\n";
  }
  EXPECT_EQ(dir.read("log"), expected);
}
