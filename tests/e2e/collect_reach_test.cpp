// Jokes a run of jokes can never show first: the summary and --check say
// which and why, and --select keeps jokes that all can, a different part of
// them for each number.

#include <set>
#include <sstream>
#include <string>

#include "collect_run.h"
#include "e2e_support.h"

namespace {

// 40,000 different jokes, every fifth a very short one: one copy passes
// the bytes runs reach, and a run seldom or never jumps into a short joke,
// so the joke after it seldom or never comes first.
std::string jokes_past_the_reach() {
  std::string text;
  for (std::size_t i = 0; i < 40000; ++i) {
    if (i % 5 == 4) {
      text += "Ok " + word_for(i) + "\n%\n";
    } else {
      text += "Joke " + word_for(i) +
              " goes on and on, and on and on, and on and on, and on and on.\n%\n";
    }
  }
  return text;
}

// The words of the jokes in a collection: the second of each joke's row.
std::set<std::string> words_in(const std::string& collection) {
  std::set<std::string> words;
  std::istringstream rows(collection);
  std::string first;
  std::string second;
  for (std::string row; std::getline(rows, row);) {
    std::istringstream tokens(row);
    std::string number;
    if (tokens >> number >> first >> second && number.back() == '.') {
      words.insert(second);
    }
  }
  return words;
}

}  // namespace

// The figures are those of a replay of every start time of the day written
// apart from the tool, from the jump rule of jokes alone: 7067 jokes never
// first, 2607 of them past the farthest run's joke.
TEST(CollectReach, TheSummaryAndCheckNameTheJokesThatCanNeverComeFirst) {
  TempDir dir;
  dir.write("in.txt", jokes_past_the_reach());
  const CollectResult made = run_collect(dir, {{"--repeat", "in.txt"}});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "anech.txt: 40000 jokes read, 0 repeats dropped, 40000 written\n");
  EXPECT_EQ(made.err,
            "jokes-collect: warning: jokes that can never come first: 7067 of 40000.\n"
            "jokes jumps only into the first 2535000 bytes: the jokes from number 37394\n"
            "on (2607 of them) lie past them.\n"
            "Some follow a joke too short for a jump to land in (4460 of them),\n"
            "such as number 6, 11, 16.\n"
            "Keep fewer jokes with --select=NUMBER, another NUMBER each day:\n"
            "see EXAMPLES in jokes-collect(1).\n");
  const CollectResult check = run_collect(dir, {{"--check", "anech.txt"}});
  EXPECT_EQ(check.status, 3) << check.err;
  EXPECT_NE(check.out.find("anech.txt: 40000 joke numbers (40000 different)\n"
                           "runs that end with code 100: 0.000%\n"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("jokes that never come first: 7067\n"
                           "  2607 of them past the farthest run's joke, from number 37394 on\n"
                           "  4460 before it, such as number 6, 11, 16\n"),
            std::string::npos)
      << check.out;
}

// Each number keeps as many jokes as can all come first; two successive
// numbers keep every joke between them, and a number keeps the same jokes
// every time.
TEST(CollectReach, SelectKeepsJokesThatAllComeFirstAndSuccessiveNumbersKeepEveryOne) {
  TempDir dir;
  dir.write("in.txt", jokes_past_the_reach());
  std::set<std::string> words;
  for (const char* number : {"19000", "19001"}) {
    SCOPED_TRACE(number);
    const std::string output = std::string(number) + ".txt";
    const CollectResult made =
        run_collect(dir, {{std::string("--select=") + number, "-o", output, "in.txt"}});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find(output + ": --select kept 33618 of 40000 jokes.\n"
                                     "Every joke is kept at least once in any 2 successive "
                                     "numbers.\n"),
              std::string::npos)
        << made.out;
    EXPECT_EQ(made.err, "");
    const CollectResult check = run_collect(dir, {{"--check", output}});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("jokes that never come first: 0\n"), std::string::npos) << check.out;
    const std::set<std::string> kept = words_in(dir.read(output));
    EXPECT_EQ(kept.size(), 33618U);
    words.insert(kept.begin(), kept.end());
  }
  EXPECT_EQ(words.size(), 40000U);
  ASSERT_EQ(run_collect(dir, {{"-q", "--select=19000", "-o", "again.txt", "in.txt"}}).status, 0);
  EXPECT_EQ(dir.read("again.txt"), dir.read("19000.txt"));
}

// Jokes that all fit are all kept, as --repeat places them.
TEST(CollectReach, SelectKeepsEveryJokeThatFits) {
  TempDir dir;
  dir.write("in.txt", "one\n\ntwo\n\nthree\n");
  const CollectResult selected = run_collect(dir, {{"--select=7", "-o", "s.txt", "in.txt"}});
  EXPECT_EQ(selected.status, 0) << selected.err;
  EXPECT_NE(selected.out.find("s.txt: --select kept 3 of 3 jokes.\n"), std::string::npos)
      << selected.out;
  ASSERT_EQ(run_collect(dir, {{"-q", "--repeat", "-o", "r.txt", "in.txt"}}).status, 0);
  EXPECT_EQ(dir.read("s.txt"), dir.read("r.txt"));
}

TEST(CollectReach, SelectTakesAWholeNumberAndNoSize) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Row rows[] = {
      {"not a number", {"--select=today", "in.txt"}, "--select takes a whole number"},
      {"negative", {"--select=-1", "in.txt"}, "--select takes a whole number"},
      {"with --size", {"--select=1", "--size=3000000", "in.txt"}, "give it no --size"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    const CollectResult outcome = run_collect(dir, {row.arguments});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
    EXPECT_EQ(names_in(dir), std::set<std::string>{"in.txt"});
  }
}
