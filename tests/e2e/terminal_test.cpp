#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include "e2e_support.h"

namespace {

std::string numbered_lines() {
  std::string text = "1. first\r\n";
  for (int i = 2; i <= 20; ++i) {
    text += "line " + std::to_string(i) + "\r\n";
  }
  return text;
}

std::vector<std::string> numbered_screen() {
  std::vector<std::string> text = {TITLE_ROW, "", "1. first"};
  for (int i = 2; i <= 20; ++i) {
    text.push_back("line " + std::to_string(i));
  }
  text.push_back("...");
  return text;
}

}  // namespace

// The screen is the terminal, not standard output: redirected output stays
// empty on success and gets only the failure report.
TEST(Terminal, RedirectedStandardOutputStillShowsTheJoke) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, numbered_lines());
  RunOptions options;
  options.fake_time = "2026-12-18 00:00:00.00";
  options.stdout_file = dir.file("out.txt");
  RunResult result = run_jokes(dir, options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.rows, rows_of(numbered_screen()));
  EXPECT_EQ(dir.read("out.txt"), "");

  dir.write("anech.txt", "1. too short\r\n");
  result = run_jokes(dir, options);
  EXPECT_EQ(result.status, 100);
  EXPECT_EQ(dir.read("out.txt"), "Runtime error 100 at 0000:01F4.\r\n");
}

// Without a controlling terminal (cron, ssh without a tty) the joke goes to
// standard output as for an 80-column screen.
TEST(Terminal, WithoutATerminalTheJokeGoesToStandardOutput) {
  REQUIRE_FAKETIME();
  TempDir dir;
  std::string collection = "1. " + std::string(77, '-') + "wrap\r\n";
  for (int i = 2; i <= 20; ++i) {
    collection += "line " + std::to_string(i) + "\r\n";
  }
  prepare(dir, collection);
  RunOptions options;
  options.controlling_terminal = false;
  options.fake_time = "2026-12-18 00:00:00.00";
  const RunResult result = run_jokes(dir, options);
  // The 80th column wraps at once; the 20th CR is drawn, its LF never read.
  std::string expected = TITLE_ROW + "\r\n\r\n1. " + std::string(77, '-') + "\r\nwrap\r\n";
  for (int i = 2; i <= 20; ++i) {
    expected += "line " + std::to_string(i) + (i < 20 ? "\r\n" : "\r");
  }
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.stdout_text, expected + "\r\n...");
}

// The program reads nothing from the terminal: keys typed before it started
// and keys typed while it is held up by another run's lock on the log are
// all still queued for the shell afterwards, in order; those typed during the
// run do not show inside the joke.
TEST(Terminal, TypedKeysAreLeftForTheShell) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::string typed_before;
    std::string typed_while_held;
    std::vector<std::string> text;
    std::string left;
  };
  std::vector<std::string> after_echo = numbered_screen();
  after_echo.insert(after_echo.begin(), "ls");  // the terminal's own echo, before the run
  const Row rows[] = {
      {"typed before the start", "ls\r", "", after_echo, "ls\n"},
      {"typed while the log is held up", "", "pwd\r", numbered_screen(), "pwd\n"},
      {"typed before and during", "ls\r", "pwd\r", after_echo, "ls\npwd\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    prepare(dir, numbered_lines());
    RunOptions options;
    options.fake_time = "2026-12-18 00:00:00.00";
    options.typed_before = row.typed_before;
    options.hold_log_lock = !row.typed_while_held.empty();
    options.act_when_blocked_in = SYS_flock;
    options.type_keys = row.typed_while_held;
    const RunResult result = run_jokes(dir, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.rows, rows_of(row.text));
    EXPECT_EQ(result.left_for_the_shell, row.left);
    EXPECT_TRUE(result.settings_restored);
  }
}

// The program does not know where the cursor stands when it starts. A title
// that ends in the last column still leaves the cursor on the next row, as
// the text screen's immediate wrap did, so the excerpt starts one row lower;
// one column short of it, or wrapping in the middle, nothing changes.
TEST(Terminal, TheTitleRowIsDrawnFromWhereverTheCursorStood) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::string prompt;
    std::vector<std::string> grid;
    int cursor_row;
  };
  const Row rows[] = {
      {"the title ends in the last column",
       "$ 67",
       {
           R"($ 67 -= Анекдоты =-|)", R"(                   |)", R"(                   |)",
           R"(1. first           |)", R"(line 2             |)", R"(line 3             |)",
           R"(line 4             |)", R"(line 5             |)", R"(line 6             |)",
           R"(line 7             |)", R"(line 8             |)", R"(line 9             |)",
           R"(line 10            |)", R"(line 11            |)", R"(line 12            |)",
           R"(line 13            |)", R"(line 14            |)", R"(line 15            |)",
           R"(line 16            |)", R"(line 17            |)", R"(line 18            |)",
           R"(line 19            |)", R"(line 20            |)", R"(...                |)",
           R"(                   |)",
       },
       23},
      {"the title ends one column short of it",
       "$ 6",
       {
           R"($ 6 -= Анекдоты =- |)", R"(                   |)", R"(1. first           |)",
           R"(line 2             |)", R"(line 3             |)", R"(line 4             |)",
           R"(line 5             |)", R"(line 6             |)", R"(line 7             |)",
           R"(line 8             |)", R"(line 9             |)", R"(line 10            |)",
           R"(line 11            |)", R"(line 12            |)", R"(line 13            |)",
           R"(line 14            |)", R"(line 15            |)", R"(line 16            |)",
           R"(line 17            |)", R"(line 18            |)", R"(line 19            |)",
           R"(line 20            |)", R"(...                |)", R"(                   |)",
           R"(                   |)",
       },
       22},
      {"the title wraps",
       "$ 678901",
       {
           R"($ 678901 -= Анекдот|)", R"(ы =-               |)", R"(                   |)",
           R"(1. first           |)", R"(line 2             |)", R"(line 3             |)",
           R"(line 4             |)", R"(line 5             |)", R"(line 6             |)",
           R"(line 7             |)", R"(line 8             |)", R"(line 9             |)",
           R"(line 10            |)", R"(line 11            |)", R"(line 12            |)",
           R"(line 13            |)", R"(line 14            |)", R"(line 15            |)",
           R"(line 16            |)", R"(line 17            |)", R"(line 18            |)",
           R"(line 19            |)", R"(line 20            |)", R"(...                |)",
           R"(                   |)",
       },
       23},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    prepare(dir, numbered_lines());
    RunOptions options;
    options.rows = 25;
    options.columns = 19;
    options.prompt = row.prompt;
    options.fake_time = "2026-12-18 00:00:00.00";
    const RunResult result = run_jokes(dir, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.rows, row.grid);
    EXPECT_EQ(result.cursor_row, row.cursor_row);
    EXPECT_EQ(result.cursor_column, 3);
    EXPECT_EQ(result.left_for_the_shell, "");
  }
}

// A run stuck in a system call (a joke file that never delivers) ends at once
// and draws nothing more. The break key, SIGTERM and SIGHUP end it with 255;
// every other signal whose default ends a process ends it by that signal.
// Either way the terminal gets its settings back and nothing is left queued.
TEST(Terminal, AStuckRunEndsAtOnceAndRestoresTheTerminal) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::string keys;
    int signal_sent;
    int status;
    int ended_by;
  };
  const Row rows[] = {
      {"Ctrl-C", "\x03", 0, 255, 0},
      {"SIGTERM", "", SIGTERM, 255, 0},
      {"SIGHUP", "", SIGHUP, 255, 0},
      {"Ctrl-\\", "\x1c", 0, -1, SIGQUIT},
      {"SIGUSR1", "", SIGUSR1, -1, SIGUSR1},
      {"SIGUSR2", "", SIGUSR2, -1, SIGUSR2},
      {"SIGALRM", "", SIGALRM, -1, SIGALRM},
      {"SIGXCPU", "", SIGXCPU, -1, SIGXCPU},
      {"SIGVTALRM", "", SIGVTALRM, -1, SIGVTALRM},
      {"SIGPROF", "", SIGPROF, -1, SIGPROF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("log", "");
    ASSERT_EQ(::mkfifo(dir.file("anech.txt").c_str(), 0666), 0);
    RunOptions options;
    options.fake_time = "2026-12-18 00:00:00.00";  // offset 0: no seek, straight to the read
    options.type_keys = row.keys;
    options.send_signal = row.signal_sent;
    options.act_when_blocked_in = SYS_read;
    const RunResult result = run_jokes(dir, options);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.signal, row.ended_by);
    EXPECT_EQ(result.rows, rows_of({TITLE_ROW, ""}));
    EXPECT_TRUE(result.settings_restored);
    EXPECT_EQ(result.left_for_the_shell, "");
  }
}

// A collection that never ends (a device, say) keeps the search reading
// forever: the break key still ends it at once.
TEST(Terminal, TheBreakKeyEndsTheSearchInAnEndlessCollection) {
  REQUIRE_FAKETIME();
  TempDir dir;
  dir.write("log", "");
  ASSERT_EQ(::symlink("/dev/zero", dir.file("anech.txt").c_str()), 0);
  RunOptions options;
  options.fake_time = "2026-12-18 00:00:00.00";
  options.type_keys = "\x03";
  options.act_when_shown = "Анекдоты";
  const RunResult result = run_jokes(dir, options);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.rows, rows_of({TITLE_ROW, ""}));
  EXPECT_TRUE(result.settings_restored);
}

// Ctrl-Z while the run waits for the log: the user's settings are back while
// it is stopped, the run's come again when the shell continues it, and it
// then finishes as usual.
TEST(Terminal, CtrlZStopsTheRunWithTheTerminalAsItWas) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, numbered_lines());
  RunOptions options;
  options.fake_time = "2026-12-18 00:00:00.00";
  options.job_control = true;
  options.hold_log_lock = true;
  options.act_when_blocked_in = SYS_flock;
  options.type_keys = "\x1a";
  const RunResult result = run_jokes(dir, options);
  EXPECT_EQ(result.stops, "=");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.rows, rows_of(numbered_screen()));
  EXPECT_TRUE(result.settings_restored);
  EXPECT_EQ(result.left_for_the_shell, "");
}

// The break key pressed while the run is busy with the log: the title line is
// drawn, then "^C" and a line end below it, and the run ends with 255 and no
// failure report, the terminal as it was.
TEST(Terminal, TheBreakKeyDuringTheLogShowsCaretCAfterTheTitle) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, numbered_lines());
  RunOptions options;
  options.preload = BREAK_KEY_SHIM;
  options.fake_time = "2026-12-18 00:00:00.00";
  const RunResult result = run_jokes(dir, options);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.rows, rows_of({TITLE_ROW, "^C"}));
  EXPECT_EQ(result.cursor_row, 2);
  EXPECT_EQ(result.cursor_column, 0);
  EXPECT_TRUE(result.settings_restored);
  EXPECT_EQ(dir.read("log"), "Friday, 18.12.2026 - 00:00:00.00\r\n");  // logged all the same
}

// Once the run's end is settled, the break key and SIGTERM arriving as the
// process exits change nothing: the status is what the screen says.
TEST(Terminal, SignalsAtTheExitDoNotChangeTheStatus) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::string collection;
    int status;
    std::size_t row_at;
    std::string row_text;
  };
  const Row rows[] = {
      {"a joke was shown", numbered_lines(), 0, 22, "..."},
      {"the collection is too short", "1. a\r\nb", 100, 3, "bRuntime error 100 at 0000:01F4."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    prepare(dir, row.collection);
    RunOptions options;
    options.preload = EXIT_SIGNALS_SHIM;
    options.fake_time = "2026-12-18 00:00:00.00";
    const RunResult result = run_jokes(dir, options);
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.rows[row.row_at], rows_of({row.row_text})[0]);
    EXPECT_TRUE(result.settings_restored);
  }
}

// A terminal that says it is dumb (an editor's shell buffer), or a TERM not
// set at all, gets no control sequence: the line moves are its own line ends.
TEST(Terminal, ADumbTerminalGetsPlainText) {
  REQUIRE_FAKETIME();
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(term);
    TempDir dir;
    prepare(dir, numbered_lines());
    RunOptions options;
    options.term = term;
    options.fake_time = "2026-12-18 00:00:00.00";
    const RunResult result = run_jokes(dir, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(result.rows, rows_of(numbered_screen()));
    EXPECT_TRUE(result.settings_restored);
  }
}

// Blinking left on by an earlier program is turned off for the joke; the
// colour in effect stays.
TEST(Terminal, BlinkingIsOffAndTheColourStays) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, numbered_lines());
  RunOptions options;
  options.prompt = "\x1b[5;31m";
  options.fake_time = "2026-12-18 00:00:00.00";
  const RunResult result = run_jokes(dir, options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.rows, rows_of(numbered_screen()));
  for (const auto& [row, column] : {std::pair{0, 4}, std::pair{2, 0}, std::pair{22, 2}}) {
    SCOPED_TRACE(std::to_string(row) + ":" + std::to_string(column));
    EXPECT_FALSE(result.screen->blinking(row, column));
    EXPECT_EQ(result.screen->foreground(row, column), 1);  // red
  }
}
