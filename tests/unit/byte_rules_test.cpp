// The program and jokes-collect read a collection by the same rules: where
// a run's joke number starts and whether its rows are there. Each row is
// run through the program's own reading and through the tool's, and both
// must give the row's written-out outcome: they share the search, so
// agreeing with each other alone would prove nothing.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "collection/runs/collection_runs.h"
#include "excerpt/joke_start.h"
#include "fixtures.h"
#include "memory_file_system.h"
#include "run_harness.h"

namespace {

const LocalTime JUMP_39 = at_time(0, 44, 45, 79);

struct Outcome {
  std::string number;  // empty: the file ends first
  bool shows = false;  // all the rows after it, no code 100
};

Outcome program_outcome(const std::string& bytes, std::size_t jump) {
  MemoryFileSystem files;
  files.add("anech.txt", bytes);
  const BreakFlag flag;
  FileHandle file = -1;
  files.open_existing("anech.txt", OpenMode::READ_WRITE, file);
  JokeReader reader(files, file, flag);
  reader.seek(jump);
  ByteString number;
  Outcome outcome;
  if (!find_joke_start(reader, number)) {
    outcome.number.assign(reinterpret_cast<const char*>(number.data()), number.size());
  }
  DoubleRun run(jump == 0 ? MIDNIGHT : JUMP_39);
  run.files.add("anech.txt", bytes);
  outcome.shows = !run.run();
  return outcome;
}

Outcome tool_outcome(const std::string& bytes, std::size_t jump) {
  const std::optional<RunStart> start = run_start(bytes, jump);
  if (!start) {
    return {};
  }
  return {bytes.substr(start->number, start->dot + 1 - start->number),
          shows_excerpt(bytes, start->dot)};
}

}  // namespace

TEST(ByteRules, TheProgramAndTheToolFindTheSameStart) {
  struct Row {
    const char* name;
    std::string bytes;
    std::size_t jump;  // 0 or 39: what the clocks above give
    Outcome expected;
    bool cut;
  };
  const std::string rows20 = lone_crs(20);
  const Row rows[] = {
      {"digits ended by another byte are passed over",
       "12 x 3\r\n7. a" + rows20,
       0,
       {"7.", true},
       false},
      {"digits at the end of the file", "text 99", 0, {"", false}, false},
      {"a dot at the end of the file", "text 99.", 0, {"99.", false}, false},
      {"a number exactly at the jump",
       std::string(39, 'x') + "123." + rows20,
       39,
       {"123.", true},
       false},
      {"a cut number", std::string(38, 'x') + "123." + rows20, 39, {"23.", true}, true},
      {"a jump onto a number's dot",
       std::string(37, 'x') + "12. 8." + rows20,
       39,
       {"8.", true},
       false},
      {"19 rows after the number", "5." + lone_crs(19), 0, {"5.", false}, false},
      {"20 rows after the number", "5." + rows20, 0, {"5.", true}, false},
      // The program reads 8 KiB blocks: a run of digits the first block
      // cuts short goes on in the next.
      {"a number across the reader's block end",
       std::string(8190, 'x') + "123." + rows20,
       0,
       {"123.", true},
       false},
      {"a number whose dot starts the next block",
       std::string(8189, 'x') + "123." + rows20,
       0,
       {"123.", true},
       false},
      {"digits across the block end that a blank ends, then a number",
       std::string(8190, 'x') + "12 34." + rows20,
       0,
       {"34.", true},
       false},
      {"a row end before the number does not count",
       "\r5." + lone_crs(19),
       0,
       {"5.", false},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome program = program_outcome(row.bytes, row.jump);
    const Outcome tool = tool_outcome(row.bytes, row.jump);
    EXPECT_EQ(program.number, row.expected.number);
    EXPECT_EQ(program.shows, row.expected.shows);
    EXPECT_EQ(tool.number, row.expected.number);
    EXPECT_EQ(tool.shows, row.expected.shows);
    const std::optional<RunStart> start = run_start(row.bytes, row.jump);
    EXPECT_EQ(start && starts_cut(row.bytes, row.jump, *start), row.cut);
  }
}
