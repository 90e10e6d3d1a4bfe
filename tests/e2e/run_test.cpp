#include "e2e_support.h"

TEST(Run, ScratchPrint) {
  TempDir dir;
  prepare(dir, demo());
  RunOptions options;
  options.fake_time = "2026-12-18 12:34:56.78";
  const RunResult result = run_jokes(dir, options);
  for (const auto& row : result.rows) std::printf("R\"(%s)\",\n", row.c_str());
  std::printf("status %d cursor %d,%d log=%s\n", result.status, result.cursor_row, result.cursor_column, dir.read("log").c_str());
}
