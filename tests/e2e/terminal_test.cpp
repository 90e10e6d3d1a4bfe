#include <sys/stat.h>
#include <sys/syscall.h>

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

// A terminal slower than the wait (a remote one): the run goes on as if the
// cursor stood in the first column, then takes in the late answer before it
// ends, so that the shell does not get it as typed text.
TEST(Terminal, ASlowTerminalsLateAnswerDoesNotReachTheShell) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, numbered_lines());
  RunOptions options;
  options.prompt = "$ ";
  options.answer_delay_ms = 200;
  options.fake_time = "2026-12-18 00:00:00.00";
  const RunResult result = run_jokes(dir, options);
  EXPECT_EQ(result.status, 0);
  // The cursor really stood after the prompt; the program, not knowing it,
  // drew from there as if from the first column (it matters only for where
  // a line wraps).
  std::vector<std::string> text = numbered_screen();
  text[0] = "$ " + TITLE_ROW;
  EXPECT_EQ(result.rows, rows_of(text));
  EXPECT_EQ(result.left_for_the_shell, "");
  EXPECT_TRUE(result.settings_restored);
}

TEST(Terminal, ATerminalThatNeverAnswersIsDrawnFromTheFirstColumn) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, numbered_lines());
  RunOptions options;
  options.answer_cursor_query = false;
  options.fake_time = "2026-12-18 00:00:00.00";
  const RunResult result = run_jokes(dir, options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.rows, rows_of(numbered_screen()));
  EXPECT_TRUE(result.settings_restored);
}

// A run stuck in a system call (a joke file that never delivers, a terminal
// that never answers) ends at once with 255 and draws nothing more, for the
// break key, SIGTERM and SIGHUP alike; the terminal gets its settings back.
TEST(Terminal, AStuckRunEndsAtOnceAndRestoresTheTerminal) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    Action action;
    bool answer;
    long blocked_in;
    std::vector<std::string> text;
  };
  const Row rows[] = {
      {"Ctrl-C in a blocked read", Action::type_ctrl_c, true, SYS_read, {TITLE_ROW, ""}},
      {"SIGTERM in a blocked read", Action::send_sigterm, true, SYS_read, {TITLE_ROW, ""}},
      {"SIGHUP in a blocked read", Action::send_sighup, true, SYS_read, {TITLE_ROW, ""}},
      {"Ctrl-C while the cursor query waits", Action::type_ctrl_c, false, SYS_poll, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("log", "");
    ASSERT_EQ(::mkfifo(dir.file("anech.txt").c_str(), 0666), 0);
    RunOptions options;
    options.fake_time = "2026-12-18 00:00:00.00";  // offset 0: no seek, straight to the read
    options.answer_cursor_query = row.answer;
    options.action = row.action;
    options.act_when_blocked_in = row.blocked_in;
    const RunResult result = run_jokes(dir, options);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.rows, rows_of(row.text));
    EXPECT_TRUE(result.settings_restored);
  }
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
