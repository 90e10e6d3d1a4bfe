#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "e2e_support.h"

namespace {

// one_line_excerpt() as drawn on a small screen.
const std::vector<std::string> ONE_LINE_SHOWN = {
    R"( -= Анекдоты =-     |)", R"(                    |)", R"(1. first            |)",
    R"(...▮                |)", R"(                    |)", R"(                    |)",
};

}  // namespace

// The screen is the terminal, not standard output: redirected output stays
// empty on success and gets only the failure report.
TEST(Terminal, RedirectedStandardOutputStillShowsTheJoke) {
  REQUIRE_FAKETIME();
  TempDir dir;
  const RunOptions options{
      .terminal = {.rows = 6, .columns = 20, .stdout_file = dir.file("out.txt")},
      .environment = {.fake_time = MIDNIGHT}};
  RunResult result = prepare_and_run(dir, one_line_excerpt(), options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.grid, ONE_LINE_SHOWN);
  EXPECT_EQ(dir.read("out.txt"), "");

  dir.write("anech.txt", "1. too short\r\n");
  result = run_jokes(dir, options);
  EXPECT_EQ(result.status, 100);
  EXPECT_EQ(dir.read("out.txt"), "Runtime error 100 at 0000:01F4.\r\n");
}

// Without a controlling terminal (cron, ssh without a tty) the joke goes to
// standard output as the system's text, 80 columns wide: every line ends
// with LF alone and starts in the first column, a lone LF or CR included.
// The failure report keeps its CR LF.
TEST(Terminal, WithoutATerminalTheJokeIsText) {
  REQUIRE_FAKETIME();
  TempDir dir;
  RunResult result =
      prepare_and_run(dir,
                      "1. " + std::string(77, '-') + "wrap\r\nlone\n" + std::string(79, 'x') +
                          "\r\nover\rprint\r\n" + crlf_lines(5, 20),
                      {.terminal = {.present = false}});
  // The 80th column wraps at once; the 20th CR is drawn, its LF never read.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.stdout_text, TITLE_ROW + "\n\n1. " + std::string(77, '-') +
                                    "\n"
                                    "wrap\n"
                                    "lone\n" +
                                    std::string(79, 'x') +
                                    "\n"
                                    "over\n"
                                    "print\n"
                                    "line 5\n"
                                    "line 6\n"
                                    "line 7\n"
                                    "line 8\n"
                                    "line 9\n"
                                    "line 10\n"
                                    "line 11\n"
                                    "line 12\n"
                                    "line 13\n"
                                    "line 14\n"
                                    "line 15\n"
                                    "line 16\n"
                                    "line 17\n"
                                    "line 18\n"
                                    "line 19\n"
                                    "line 20\n"
                                    "...");
  // A CR the collection ends with starts the report's line.
  result = prepare_and_run(dir, "1. too short\r\nlast\r", {.terminal = {.present = false}});
  EXPECT_EQ(result.status, 100);
  EXPECT_EQ(result.stdout_text,
            TITLE_ROW + "\n\n1. too short\nlast\nRuntime error 100 at 0000:01F4.\r\n");
}

// Collections pad their rows with blanks; as text they would only trail
// after the words, so no line ends with one, and a row of nothing but
// blanks is an empty line. A TAB is a blank by then, and a wrap or a lone CR
// ends a line as a line end does.
TEST(Terminal, WithoutATerminalNoLineEndsWithABlank) {
  REQUIRE_FAKETIME();
  TempDir dir;
  std::string blank_rows;
  for (int row = 7; row <= 20; ++row) {
    blank_rows += "        \r\n";
  }
  const RunResult result =
      prepare_and_run(dir,
                      "1. padded   \r\n          \r\ntwo  words \t\r\n" + std::string(78, 'x') +
                          "    \r\nover   \rprint  \r\n" + blank_rows,
                      {.terminal = {.present = false}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.stdout_text, TITLE_ROW + "\n\n1. padded\n\ntwo  words\n" + std::string(78, 'x') +
                                    "\n\nover\nprint\n" + std::string(14, '\n') + "...");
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
    std::vector<std::string> grid;
    std::string left;
  };
  // The terminal's own echo of "ls", typed before the run, stays above it.
  const std::vector<std::string> after_echo = {
      R"(ls                  |)", R"( -= Анекдоты =-     |)", R"(                    |)",
      R"(1. first            |)", R"(...▮                |)", R"(                    |)",
  };
  const Row rows[] = {
      {"typed before the start", "ls\r", "", after_echo, "ls\n"},
      {"typed while the log is held up", "", "pwd\r", ONE_LINE_SHOWN, "pwd\n"},
      {"typed before and during", "ls\r", "pwd\r", after_echo, "ls\npwd\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result =
        prepare_and_run(dir, one_line_excerpt(),
                        {.terminal = {.rows = 6, .columns = 20},
                         .user = {.typed_before = row.typed_before,
                                  .keys = row.typed_while_held,
                                  .when_blocked_in = SYS_flock},
                         .choreography = {.log_held = !row.typed_while_held.empty()}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.grid, row.grid);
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
  };
  // clang-format off
  const Row rows[] = {
      {"the title ends in the last column",
       "$ 67",
       {
           R"($ 67 -= Анекдоты =-|)",
           R"(                   |)",
           R"(                   |)",
           R"(1. first           |)",
           R"(...▮               |)",
           R"(                   |)",
       }},
      {"the title ends one column short of it",
       "$ 6",
       {
           R"($ 6 -= Анекдоты =- |)",
           R"(                   |)",
           R"(1. first           |)",
           R"(...▮               |)",
           R"(                   |)",
           R"(                   |)",
       }},
      {"the title wraps",
       "$ 678901",
       {
           R"($ 678901 -= Анекдот|)",
           R"(ы =-               |)",
           R"(                   |)",
           R"(1. first           |)",
           R"(...▮               |)",
           R"(                   |)",
       }},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result = prepare_and_run(
        dir, one_line_excerpt(), {.terminal = {.rows = 6, .columns = 19, .prompt = row.prompt}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.grid, row.grid);
    EXPECT_EQ(result.left_for_the_shell, "");
  }
}

// A terminal without ANSI motion may hold the wrap after its last column as
// well (an emulator set to dumb, adm3a or vt52): a title that ends there
// leaves the cursor on the next row all the same, so two empty-looking rows
// follow it, as on the text screen.
TEST(Terminal, APlainTerminalsTitleInTheLastColumnWrapsAtOnce) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* term;
    int columns;
    std::size_t start_column;
  };
  const Row rows[] = {{"dumb", 80, 65}, {"adm3a", 40, 25}, {"vt52", 15, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.term);
    TempDir dir;
    const std::string prompt(row.start_column, '$');
    const RunResult result =
        prepare_and_run(dir, one_line_excerpt(),
                        {.terminal = {.rows = 6, .columns = row.columns, .prompt = prompt},
                         .environment = {.term = row.term}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.rows,
              rows_of({prompt + TITLE_ROW, "", "", "1. first", "..."}, 6, row.columns));
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
  }
}

// A run stuck in a system call (a joke file that never delivers) ends at once
// and draws nothing more. The break key, SIGTERM and SIGHUP end it with 255;
// every other signal whose default ends a process ends it by that signal.
// Either way the terminal gets its settings back. The break key throws away
// the keys typed before it, as the terminal's own would; SIGTERM leaves them.
TEST(Terminal, AStuckRunEndsAtOnceAndRestoresTheTerminal) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::string keys;
    int signal_sent;
    int status;
    int ended_by;
    std::string left;
  };
  const Row rows[] = {
      {"Ctrl-C", "ls\r\x03", 0, 255, 0, ""},
      {"SIGTERM", "ls\r", SIGTERM, 255, 0, "ls\n"},
      {"SIGHUP", "", SIGHUP, 255, 0, ""},
      {"Ctrl-\\", "\x1c", 0, -1, SIGQUIT, ""},
      {"SIGUSR1", "", SIGUSR1, -1, SIGUSR1, ""},
      {"SIGUSR2", "", SIGUSR2, -1, SIGUSR2, ""},
      {"SIGALRM", "", SIGALRM, -1, SIGALRM, ""},
      {"SIGXCPU", "", SIGXCPU, -1, SIGXCPU, ""},
      {"SIGVTALRM", "", SIGVTALRM, -1, SIGVTALRM, ""},
      {"SIGPROF", "", SIGPROF, -1, SIGPROF, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("log", "");
    ASSERT_EQ(::mkfifo(dir.file("anech.txt").c_str(), 0666), 0);
    const RunResult result = run_jokes(
        dir, {.terminal = {.rows = 6, .columns = 20},
              // offset 0: no seek, straight to the read
              .environment = {.fake_time = MIDNIGHT},
              .user = {.keys = row.keys, .signal = row.signal_sent, .when_blocked_in = SYS_read}});
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.signal, row.ended_by);
    EXPECT_EQ(result.rows, rows_of({TITLE_ROW, ""}, 6, 20));
    EXPECT_TRUE(result.settings_restored);
    EXPECT_EQ(result.left_for_the_shell, row.left);
  }
}

// A collection that never ends (a device, say) keeps the search reading
// forever: the break key still ends it at the next read, "^C" and all.
TEST(Terminal, TheBreakKeyEndsTheSearchInAnEndlessCollection) {
  REQUIRE_FAKETIME();
  TempDir dir;
  dir.write("log", "");
  ASSERT_EQ(::symlink("/dev/zero", dir.file("anech.txt").c_str()), 0);
  const RunResult result = run_jokes(dir, {.terminal = {.rows = 6, .columns = 20},
                                           .environment = {.fake_time = MIDNIGHT},
                                           .user = {.keys = "\x03", .when_shown = "Анекдоты"}});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.rows, rows_of({TITLE_ROW, "", "^C"}, 6, 20));
  EXPECT_TRUE(result.settings_restored);
}

// A terminal widened while the run waits for the log: the joke is drawn at
// the new width, a line of 60 on one row, not broken where the old edge was.
TEST(Terminal, ATerminalResizedDuringTheRunGetsItsNewWidth) {
  REQUIRE_FAKETIME();
  TempDir dir;
  const std::string long_line = "1. " + std::string(57, '-');
  const RunResult result =
      prepare_and_run(dir, long_line + lone_crs(20),
                      {.terminal = {.rows = 6, .columns = 40},
                       .user = {.resize_to_columns = 80, .when_blocked_in = SYS_flock},
                       .choreography = {.log_held = true}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.rows, rows_of({TITLE_ROW, "", long_line, "..."}, 6));
}

// Ctrl-Z while the run waits for the log: the user's settings are back while
// it is stopped, the run's come again once it is continued in the
// foreground (at once, or after a while in the background), and it then
// finishes as usual. A second Ctrl-Z does as the first.
TEST(Terminal, CtrlZStopsTheRunWithTheTerminalAsItWas) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    Shell shell;
    ShellSaw shell_saw;
  };
  const Row rows[] = {
      {"fg", Shell::CONTINUES_IN_FOREGROUND, {.settings_as_before_at_each_stop = {true}}},
      {"bg, then fg",
       Shell::CONTINUES_IN_BACKGROUND_FIRST,
       {.settings_as_before_at_each_stop = {true}, .echo_off_back_in_the_foreground = true}},
      {"twice", Shell::STOPS_IT_TWICE, {.settings_as_before_at_each_stop = {true, true}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result =
        prepare_and_run(dir, one_line_excerpt(),
                        {.terminal = {.rows = 6, .columns = 20},
                         .user = {.keys = "\x1a", .when_blocked_in = SYS_flock},
                         .choreography = {.shell = row.shell, .log_held = true}});
    EXPECT_EQ(result.shell_saw, row.shell_saw);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.grid, ONE_LINE_SHOWN);
    EXPECT_TRUE(result.settings_restored);
    EXPECT_EQ(result.left_for_the_shell, "");
  }
}

// A run whose shell has taken the terminal back (its parent was killed, say)
// ends in the background: it leaves the settings the shell has made alone.
TEST(Terminal, ARunInTheBackgroundLeavesTheShellsSettingsAlone) {
  REQUIRE_FAKETIME();
  TempDir dir;
  const RunResult result =
      prepare_and_run(dir, one_line_excerpt(),
                      {.terminal = {.rows = 6, .columns = 20},
                       .choreography = {.shell = Shell::TAKES_TERMINAL_BACK, .log_held = true}});
  EXPECT_EQ(result.shell_saw,
            (ShellSaw{.took_the_terminal_back = true, .shell_settings_left_alone = true}));
  EXPECT_EQ(result.status, 0);
}

// A signal that was ignored when the run started (nohup, a script's
// background job, trap '') stays ignored: the run goes on through it. A key
// typed after Ctrl-C or Ctrl-\ stays queued once the terminal has taken
// both in, which the test waits for: a signal key taken in only after the
// run ended would flush the screen's output under the restored settings.
TEST(Terminal, SignalsIgnoredAtTheStartStayIgnored) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    int ignored;
    std::string keys;
    int signal_sent;
    std::string left;
  };
  const Row rows[] = {
      {"Ctrl-C", SIGINT, "\x03\r", 0, "\n"},
      {"Ctrl-\\", SIGQUIT, "\x1c\r", 0, "\n"},
      {"SIGTERM", SIGTERM, "", SIGTERM, ""},
      {"SIGHUP", SIGHUP, "", SIGHUP, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result = prepare_and_run(
        dir, one_line_excerpt(),
        {.terminal = {.rows = 6, .columns = 20},
         .launcher = {.ignored_signals = {row.ignored}},
         .user = {.keys = row.keys, .signal = row.signal_sent, .when_blocked_in = SYS_flock},
         .choreography = {.log_held = true}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.grid, ONE_LINE_SHOWN);
    EXPECT_EQ(dir.read("log"), "Friday, 18.12.2026 - 00:00:00.00\r\n");
    EXPECT_EQ(result.left_for_the_shell, row.left);
  }
}

// Ctrl-\ where core files are allowed ends the run by SIGQUIT, but leaves no
// core file in the user's folder.
TEST(Terminal, CtrlBackslashLeavesNoCoreFile) {
  REQUIRE_FAKETIME();
  std::ifstream pattern_file("/proc/sys/kernel/core_pattern");
  std::string pattern;
  std::getline(pattern_file, pattern);
  if (pattern.empty() || pattern[0] == '|' || pattern[0] == '/') {
    GTEST_SKIP() << "core files do not go to the working folder here: " << pattern;
  }
  TempDir dir;
  dir.write("log", "");
  ASSERT_EQ(::mkfifo(dir.file("anech.txt").c_str(), 0666), 0);
  const RunResult result = run_jokes(dir, {.environment = {.fake_time = MIDNIGHT},
                                           .limits = {.core_files = true},
                                           .user = {.keys = "\x1c", .when_blocked_in = SYS_read}});
  EXPECT_EQ(result.signal, SIGQUIT);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"anech.txt", "log"}));
}

// The break key pressed while the run is busy with the log: the title line is
// drawn, then "^C" and a line end below it, and the run ends with 255 and no
// failure report, the terminal as it was.
TEST(Terminal, TheBreakKeyDuringTheLogShowsCaretCAfterTheTitle) {
  REQUIRE_FAKETIME();
  TempDir dir;
  const RunResult result = prepare_and_run(
      dir, one_line_excerpt(),
      {.terminal = {.rows = 6, .columns = 20}, .environment = {.preload = BREAK_KEY_SHIM}});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.rows, rows_of({TITLE_ROW, "^C"}, 6, 20));
  EXPECT_EQ(result.cursor_row, 2);
  EXPECT_EQ(result.cursor_column, 0);
  EXPECT_TRUE(result.settings_restored);
  EXPECT_EQ(dir.read("log"), "Friday, 18.12.2026 - 00:00:00.00\r\n");  // logged all the same
}

// Once the run's end is settled, signals change nothing: the status is what
// the screen says. The break key and SIGTERM arrive as the process exits;
// SIGQUIT and SIGTERM as the failure report's first bytes are written.
TEST(Terminal, SignalsAtTheExitDoNotChangeTheStatus) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::string collection;
    int status;
    std::size_t row_at;
    std::string text;
  };
  const Row rows[] = {
      {"a joke was shown", one_line_excerpt(), 0, 3, "..."},
      {"the collection is too short", "1. a\r\nb", 100, 3, "bRuntime error 100 at 0000:01F4."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result = prepare_and_run(
        dir, row.collection,
        {.terminal = {.rows = 6, .columns = 40}, .environment = {.preload = EXIT_SIGNALS_SHIM}});
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.row_text(row.row_at), row.text);
    EXPECT_TRUE(result.settings_restored);
  }
}

// A run in a pipeline (jokes | less) shares the terminal with the other
// programs of it, a pager that saves and sets the settings itself among
// them: it leaves the settings alone. Output to a file or to the terminal
// still turns echo off while the run waits.
TEST(Terminal, ARunInAPipelineLeavesTheSettingsToTheOtherPrograms) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    bool stdin_pipe;
    bool stdout_pipe;
    bool to_file;
    bool changed;
  };
  const Row rows[] = {
      {"output to a pipe", false, true, false, false},
      {"input from a pipe", true, false, false, false},
      {"output to a file", false, false, true, true},
      {"the terminal", false, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result = prepare_and_run(
        dir, one_line_excerpt(),
        {.terminal = {.rows = 6,
                      .columns = 20,
                      .stdout_file = row.to_file ? dir.file("out.txt") : std::string(),
                      .stdin_pipe = row.stdin_pipe,
                      .stdout_pipe = row.stdout_pipe},
         .user = {.when_blocked_in = SYS_flock},
         .choreography = {.log_held = true}});
    EXPECT_EQ(result.settings_changed_when_acted, row.changed);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.grid, ONE_LINE_SHOWN);
    EXPECT_TRUE(result.settings_restored);
  }
}

namespace {

// Descriptions that no system has, made once for the suite: a glass terminal
// that cannot move its cursor, one that moves it otherwise than by ANSI
// sequences, one whose cursor motion is ANSI, damaged ones, and one in the
// layout of another system.
const std::string& made_descriptions() {
  static TempDir folder;
  static const bool made = [] {
    folder.write("descriptions.src",
                 "test-glass|a terminal that only prints,\n\tam, cols#80, bel=^G, cr=\\r, "
                 "cud1=\\n, ind=\\n,\n"
                 "test-motion|a terminal with cursor motion of its own,\n\tam, cols#80, "
                 "cr=\\r, cud1=\\n, ind=\\n, cup=\\EY%p1%' '%+%c%p2%' '%+%c,\n"
                 "test-ansi|a terminal with ANSI cursor motion,\n\tam, cols#80, cr=\\r, "
                 "cud1=\\n, ind=\\n, cup=\\E[%i%p1%d;%p2%dH,\n");
    if (!tool_succeeds(
            {"/usr/bin/tic", "-x", "-o", folder.path(), folder.file("descriptions.src")})) {
      return false;
    }
    // A damaged "cons25" (its string table said to run past its end) before
    // the system's good one, and a name that has no other.
    std::string damaged = folder.read("t/test-glass");
    if (damaged.size() < 12 || ::mkdir(folder.file("c").c_str(), 0755) != 0) {
      return false;
    }
    damaged[10] = '\xff';
    damaged[11] = '\x7f';
    folder.write("c/cons25", damaged);
    folder.write("t/test-damaged-only", damaged);
    // An ANSI adm3a where only a system whose file names ignore case looks.
    if (::mkdir(folder.file("61").c_str(), 0755) != 0) {
      return false;
    }
    folder.write("61/adm3a", folder.read("t/test-ansi"));
    return true;
  }();
  static const std::string path = made ? folder.path() : std::string();
  return path;
}

}  // namespace

// Terminals that take no control sequences, by their description or, where
// they have none, by their name: the text and its own line ends alone, a
// lone LF starting the next line in its first column, as the terminal's
// output processing makes it. A description decides over a family's name.
TEST(Terminal, ADumbTerminalGetsPlainText) {
  REQUIRE_FAKETIME();
  ASSERT_FALSE(made_descriptions().empty()) << "tic could not make the descriptions";
  const std::string collection = "1. first\r\nlone\n" + std::string(79, 'x') + lone_crs(19);
  const std::vector<std::string> shown = {TITLE_ROW, "", "1. first", "lone", std::string(79, 'x'),
                                          "..."};
  for (const char* term : {"dumb", "", "dumb-emacs-ansi", "vt52", "test-glass", "test-motion",
                           "xterm-vt52", "ansi-mr", "dumb-of-no-description", "adm3a"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    const RunResult result = prepare_and_run(
        dir, collection,
        {.terminal = {.rows = 8}, .environment = {.term = term, .terminfo = made_descriptions()}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(result.rows, rows_of(shown, 8));
    EXPECT_TRUE(result.settings_restored);
  }
  // A description with ANSI cursor motion; a damaged one passed by for the
  // system's; a name with no description but a damaged one.
  for (const char* term : {"test-ansi", "cons25", "test-damaged-only"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    const RunResult result = prepare_and_run(
        dir, collection,
        {.terminal = {.rows = 8}, .environment = {.term = term, .terminfo = made_descriptions()}});
    EXPECT_NE(result.output.find("\x1b[25m"), std::string::npos);
  }
}

// Blinking left on by an earlier program is turned off for the joke; the
// colour in effect stays.
TEST(Terminal, BlinkingIsOffAndTheColourStays) {
  REQUIRE_FAKETIME();
  TempDir dir;
  const RunResult result = prepare_and_run(
      dir, one_line_excerpt(), {.terminal = {.rows = 6, .columns = 20, .prompt = "\x1b[5;31m"}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.grid, ONE_LINE_SHOWN);
  for (const auto& [row, column] : {std::pair{0, 4}, std::pair{2, 0}, std::pair{3, 2}}) {
    SCOPED_TRACE(std::to_string(row) + ":" + std::to_string(column));
    EXPECT_FALSE(result.emulator->blinking(row, column));
    EXPECT_EQ(result.emulator->foreground(row, column), 1);  // red
  }
}
