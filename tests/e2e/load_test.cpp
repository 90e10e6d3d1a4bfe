#include <sys/wait.h>
#include <unistd.h>

#include "e2e_support.h"

namespace {

// Starts the runs all at once, then waits for every one: each must succeed.
void run_together(const TempDir& dir, const RunOptions& options, int runs) {
  std::vector<pid_t> started;
  for (int i = 0; i < runs; ++i) {
    started.push_back(start_without_terminal(dir, options));
  }
  for (const pid_t pid : started) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

std::string records(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "Friday, 18.12.2026 - 12:34:56.78\r\n";
  }
  return text;
}

}  // namespace

// Runs started together (a login opening many terminals at once) take turns
// with the log: every record is there, whole, and nothing else changed.
TEST(Load, TwoHundredRunsAtOnceAllKeepTheirRecords) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, demo());
  run_together(dir, {.environment = {.fake_time = AFTERNOON}}, 200);
  EXPECT_EQ(dir.read("log"), records(200));
}

// The same with an end mark to cut, each cut slowed down: runs that did not
// take turns would cut the same mark and lose each other's records.
TEST(Load, RunsAtOnceCutTheEndMarkOnce) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, demo());
  dir.write("log", "Thursday, 17.12.2026 - 23:10:00.00\r\n\x1a");
  run_together(dir, {.environment = {.fake_time = AFTERNOON, .preload = SLOW_CUT_SHIM}}, 50);
  EXPECT_EQ(dir.read("log"), "Thursday, 17.12.2026 - 23:10:00.00\r\n" + records(50));
}
