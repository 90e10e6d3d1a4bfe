// The break key at every kind of check point, and job control around the
// terminal's settings and the log's lock.

#include <sys/stat.h>
#include <sys/syscall.h>

#include <algorithm>
#include <csignal>

#include "e2e_support.h"

namespace {

std::size_t count_of(const std::vector<std::string>& rows, const std::string& text) {
  std::size_t count = 0;
  for (const std::string& row : rows) {
    for (std::size_t at = row.find(text); at != std::string::npos; at = row.find(text, at + 1)) {
      ++count;
    }
  }
  return count;
}

// A folder whose collection is a pipe that nobody writes: a read of it waits.
void prepare_waiting_collection(const TempDir& dir) {
  dir.write("log", "");
  ASSERT_EQ(::mkfifo(dir.file("anech.txt").c_str(), 0666), 0);
}

}  // namespace

// The break key, typed or sent, at eight points of one excerpt: at the
// collection's open, in the number search, between the number's digits,
// among the lines, at the close. The collection is read 16 bytes at a
// time, the screen brought up to date before each read, and the run held
// at the point until the break key comes. Every time the screen stays as
// it stands with "^C" and a line end after it, once, and the keys typed
// before the break are gone.
TEST(BreakKey, EveryCheckPointShowsCaretCOnce) {
  REQUIRE_FAKETIME();
  const std::string collection = "Jokes as told\r\n12. first\r\n" + crlf_lines(2, 20);
  struct Row {
    const char* name;
    const char* hold_at;
    std::size_t row;
    std::string text;
  };
  const Row rows[] = {
      {"the open", "open", 2, "^C"},
      {"the search's read", "1", 2, "^C"},
      {"the read between the digits", "2", 2, "^C"},
      {"the read after line 2's text", "3", 3, "line 2^C"},
      {"a read in line 10", "7", 11, "line 1^C"},
      {"a read at line 16's start", "10", 17, "^C"},
      {"the last read", "12", 20, "line ^C"},
      {"the close", "close", 22, "...^C"},
  };
  struct Way {
    const char* name;
    std::string keys;
    int signal;
  };
  const Way ways[] = {{"typed", "ls\r\x03", 0}, {"sent", "ls\r", SIGINT}};
  for (const Row& row : rows) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(row.name) + ", " + way.name);
      TempDir dir;
      const RunResult result = prepare_and_run(
          dir, collection,
          {.terminal = {.columns = 20},
           .environment = {.preload = HELD_COLLECTION_SHIM,
                           .preload_variables = {std::string("HOLD_AT=") + row.hold_at}},
           .user = {
               .keys = way.keys, .signal = way.signal, .when_blocked_in = SYS_rt_sigtimedwait}});
      EXPECT_EQ(result.status, 255);
      EXPECT_EQ(result.row_text(row.row), row.text);
      EXPECT_EQ(count_of(result.rows, "^C"), 1U);
      EXPECT_EQ(result.cursor_row, static_cast<int>(row.row) + 1);
      EXPECT_EQ(result.cursor_column, 0);
      EXPECT_EQ(result.left_for_the_shell, "");
      EXPECT_TRUE(result.settings_restored);
    }
  }
}

namespace {

// Nineteen lines of 5,000 columns after the number's: on a 20-column screen
// the excerpt takes many screen writes, and more than a terminal holds
// unread.
const std::string& long_lines() {
  static const std::string collection = [] {
    std::string text = "1. first\r\n";
    for (int line = 2; line <= 20; ++line) {
      text += std::string(5000, 'x') + "\r\n";
    }
    return text;
  }();
  return collection;
}

const RunOptions LONG_LINES_SCREEN = {.terminal = {.rows = 6, .columns = 20},
                                      .user = {.typed_before = "ls\r"}};

// Everything a run of the long lines sends its terminal without a break.
const std::string& long_lines_output() {
  static const std::string output = [] {
    TempDir dir;
    return prepare_and_run(dir, long_lines(), LONG_LINES_SCREEN).output;
  }();
  return output;
}

// What reached the terminal before the run's "^C" is what a run without a
// break sends up to there: the screen lost no byte of it, and got none
// twice.
void expect_caret_c_after_all_that_was_drawn(const RunResult& result) {
  const std::size_t caret = result.output.find("^C");
  ASSERT_NE(caret, std::string::npos);
  const std::string& whole = long_lines_output();
  ASSERT_LE(caret, whole.size());
  const auto differ =
      std::mismatch(whole.begin(), whole.begin() + static_cast<long>(caret), result.output.begin());
  EXPECT_EQ(differ.first - whole.begin(), static_cast<long>(caret))
      << "the first byte that differs";
  EXPECT_EQ(count_of(result.rows, "^C"), 1U);
  // The "^C" ends the rows above the cursor; the writer may have wrapped it
  // between its two bytes when the run stopped one column from the edge.
  ASSERT_GE(result.cursor_row, 2);
  const auto above = static_cast<std::size_t>(result.cursor_row);
  EXPECT_TRUE((result.row_text(above - 2) + result.row_text(above - 1)).ends_with("^C"));
  EXPECT_EQ(result.cursor_column, 0);
}

// Ended by the break key with the terminal as it was found and the keys
// typed before the break thrown away.
void expect_ended_by_break(const RunResult& result) {
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.left_for_the_shell, "");
  EXPECT_TRUE(result.settings_restored);
}

}  // namespace

// The break key just as a screen write starts, which that write's EINTR
// tells: the write goes on, then "^C" and a line end follow what it sent,
// once, and the keys typed before the break are gone.
TEST(BreakKey, AtTheStartOfAScreenWriteTheWriteFinishesThenCaretCShows) {
  REQUIRE_FAKETIME();
  for (const int write : {2, 3, 4, 6}) {
    SCOPED_TRACE("screen write " + std::to_string(write));
    TempDir dir;
    RunOptions options = LONG_LINES_SCREEN;
    options.environment.preload = SCREEN_WRITE_BREAK_SHIM;
    options.environment.preload_variables = {"BREAK_AT_WRITE=" + std::to_string(write)};
    const RunResult result = prepare_and_run(dir, long_lines(), options);
    expect_ended_by_break(result);
    expect_caret_c_after_all_that_was_drawn(result);
  }
}

// A first line of 7,990 columns, then short ones, all in the collection's
// first block: the break key comes as the screen write in the middle of the
// first line starts. The rest of the line is drawn and its line end, then
// "^C" on a row of its own: not over the start of the line's last row,
// which its text does not fill, and not after any more of the lines.
TEST(BreakKey, InTheMiddleOfALineCaretCFollowsItsLineEnd) {
  REQUIRE_FAKETIME();
  std::string collection = "1. " + std::string(7987, 'x') + "\r\n";
  for (int line = 2; line <= 20; ++line) {
    collection += "line " + std::to_string(line) + "\r\n";
  }
  TempDir dir;
  const RunResult result =
      prepare_and_run(dir, collection,
                      {.terminal = {.rows = 6, .columns = 20},
                       .environment = {.preload = SCREEN_WRITE_BREAK_SHIM,
                                       .preload_variables = {"BREAK_AT_WRITE=2"}},
                       .user = {.typed_before = "ls\r"}});
  expect_ended_by_break(result);
  EXPECT_EQ(result.rows, (std::vector<std::string>{
                             "xxxxxxxxxxxxxxxxxxxx|",
                             "xxxxxxxxxxxxxxxxxxxx|",
                             "xxxxxxxxxxxxxxxxxxxx|",
                             "xxxxxxxxxx          |",
                             "^C                  |",
                             "                    |",
                         }));
  EXPECT_EQ(result.cursor_row, 5);
  EXPECT_EQ(result.cursor_column, 0);
  EXPECT_EQ(result.output.find("line"), std::string::npos);
}

// A terminal that drains slowly: a write interrupted by the break key has
// sent part of its bytes, and returns their count rather than EINTR. After
// one press the output goes on, then "^C"; a second press in the write
// after it ends the run there, as at EINTR.
TEST(BreakKey, AShortScreenWriteCountsAsInterrupted) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    const char* writes;
    bool caret_c;
  };
  const Row rows[] = {{"one press", "3", true}, {"a second press", "3,4", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    RunOptions options = LONG_LINES_SCREEN;
    options.environment.preload = SCREEN_WRITE_BREAK_SHIM;
    options.environment.preload_variables = {std::string("BREAK_AT_WRITE=") + row.writes,
                                             "BREAK_WRITE_SHORT=1"};
    const RunResult result = prepare_and_run(dir, long_lines(), options);
    expect_ended_by_break(result);
    if (row.caret_c) {
      expect_caret_c_after_all_that_was_drawn(result);
    } else {
      EXPECT_EQ(count_of(result.rows, "^C"), 0U);
      EXPECT_LT(result.output.size(), 3 * 8192U);
    }
  }
}

// A frozen window: the terminal's reader stops, and the run's write waits
// for room with none of its bytes sent (a continue has made the write
// before it return). After one press the write goes on once the reader
// reads again, and "^C" follows; a second press while it still waits ends
// the run at once, so that the window cannot hold the user.
TEST(BreakKey, AScreenWriteThatWaitsGoesOnAfterOnePressAndEndsAtTheSecond) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::vector<int> signals_first;
    std::string keys;
    int signal;
    bool caret_c;
  };
  const Row rows[] = {
      {"typed once", {SIGCONT}, "\x03", 0, true},
      {"sent once", {SIGCONT}, "", SIGINT, true},
      {"sent twice", {SIGCONT, SIGINT}, "", SIGINT, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    RunOptions options = LONG_LINES_SCREEN;
    options.terminal.reader_stalls = true;
    options.user = {.typed_before = "ls\r",
                    .signals_first = row.signals_first,
                    .keys = row.keys,
                    .signal = row.signal,
                    .when_blocked_in = SYS_write};
    const RunResult result = prepare_and_run(dir, long_lines(), options);
    expect_ended_by_break(result);
    if (row.caret_c) {
      expect_caret_c_after_all_that_was_drawn(result);
    } else {
      EXPECT_EQ(count_of(result.rows, "^C"), 0U);
      EXPECT_LT(result.output.size(), long_lines_output().size());
    }
  }
}

// The break key after the run's last break check, where it changes neither
// the screen nor the status: as the failure report is written, or as the
// process ends after the "..." (before it holds every signal to end, or
// after, where the break key only waits, or as the settings are put back).
// The keys typed before it are thrown away all the same, as the user meant.
TEST(BreakKey, AfterTheLastCheckItStillThrowsTheTypedKeysAway) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::string collection;  // empty: none
    int status;
    std::size_t row;  // below the typed line's echo
    std::string text;
    std::vector<std::string> shim_variables;
    const char* shim = LATE_BREAK_SHIM;
  };
  const Row rows[] = {
      {"the failure report", "", 2, 3, "Runtime error 002 at 0000:0131.", {}},
      {"the end", one_line_excerpt(), 0, 4, "...", {}},
      {"the end, every signal held", one_line_excerpt(), 0, 4, "...", {"BREAK_WHILE_HELD=1"}},
      {"the settings put back", one_line_excerpt(), 0, 4, "...", {}, RESTORE_BREAK_SHIM},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("log", "");
    if (!row.collection.empty()) {
      dir.write("anech.txt", row.collection);
    }
    const RunResult result =
        run_jokes(dir, {.terminal = {.rows = 6, .columns = 40},
                        .environment = {.fake_time = MIDNIGHT,
                                        .preload = row.shim,
                                        .preload_variables = row.shim_variables},
                        .user = {.typed_before = "ls\r"}});
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.row_text(row.row), row.text);
    EXPECT_EQ(count_of(result.rows, "^C"), 0U);
    EXPECT_EQ(result.left_for_the_shell, "");
    EXPECT_TRUE(result.settings_restored);
  }
}

// The break key held just before the run waits for standard output to take
// the failure report, which it never does: the wait takes the break key, and
// the run ends with 255 and the typed keys gone, not in a wait that nothing
// ends.
TEST(BreakKey, HeldJustBeforeTheWaitForTheReportItEndsTheWait) {
  REQUIRE_FAKETIME();
  TempDir dir;
  const RunResult result =
      run_jokes(dir, {.terminal = {.rows = 6, .columns = 40},
                      .environment = {.fake_time = MIDNIGHT, .preload = BREAK_BEFORE_WAIT_SHIM},
                      .user = {.typed_before = "ls\r"}});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.left_for_the_shell, "");
  EXPECT_TRUE(result.settings_restored);
}

// In a pipeline the run leaves the terminal's settings alone, so the
// terminal itself shows a typed Ctrl-C where the cursor stands: the run
// adds only the line end. A break key sent gets the run's own "^C", and so
// does one typed on a terminal that echoes control keys as they are (stty
// -echoctl), which shows nothing of it.
TEST(BreakKey, InAPipelineCaretCShowsOnce) {
  REQUIRE_FAKETIME();
  struct Way {
    const char* name;
    std::string keys;
    int signal;
    bool echoctl;
  };
  const Way ways[] = {{"typed", "\x03", 0, true},
                      {"sent", "", SIGINT, true},
                      {"typed, -echoctl", "\x03", 0, false}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    TempDir dir;
    const RunResult result = prepare_and_run(
        dir, one_line_excerpt(),
        {.terminal = {.rows = 6, .columns = 20, .stdout_pipe = true, .echoctl = way.echoctl},
         .environment = {.preload = HELD_COLLECTION_SHIM, .preload_variables = {"HOLD_AT=open"}},
         .user = {.keys = way.keys, .signal = way.signal, .when_blocked_in = SYS_rt_sigtimedwait}});
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.row_text(2), "^C");
    EXPECT_EQ(count_of(result.rows, "^C"), 1U);
    EXPECT_EQ(result.cursor_row, 3);
    EXPECT_EQ(result.cursor_column, 0);
    EXPECT_TRUE(result.settings_restored);
  }
}

// In a pipeline whose pager's settings wait for the terminal to drain, a
// Ctrl-C typed while the run's screen write waits is shown by the terminal,
// whose echo is still on; the pager's settings take effect before the run
// looks. The run goes by the settings the write began with: "^C" once.
TEST(BreakKey, InAPipelineTheEchoAtTheKeyDecides) {
  REQUIRE_FAKETIME();
  TempDir dir;
  RunOptions options = LONG_LINES_SCREEN;
  options.terminal.stdout_pipe = true;
  options.terminal.reader_stalls = true;
  options.environment.preload = PAGER_SETTINGS_SHIM;
  options.user = {.keys = "\x03", .when_blocked_in = SYS_write};
  const RunResult result = prepare_and_run(dir, long_lines(), options);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(count_of({result.output}, "^C"), 1U);  // the terminal's own
  EXPECT_EQ(result.cursor_column, 0);
  EXPECT_TRUE(result.settings_restored);
}

// A run in the background that gets the break key (kill -INT %1) ends with
// 255 without touching the keys typed for the shell: it is neither stopped
// for trying to throw them away nor throws them away.
TEST(BreakKey, ARunInTheBackgroundLeavesTheTypedKeysToTheShell) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    bool waiting_collection;
    std::string preload;
    int signal;
  };
  const Row rows[] = {
      {"taken at a flush", false, BREAK_KEY_SHIM, 0},
      {"in a read that waits", true, "", SIGINT},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    if (row.waiting_collection) {
      prepare_waiting_collection(dir);
    } else {
      prepare(dir, one_line_excerpt());
    }
    const RunResult result = run_jokes(
        dir, {.terminal = {.rows = 6, .columns = 20},
              .environment = {.fake_time = MIDNIGHT, .preload = row.preload},
              .user = {.typed_before = "ls\r", .signal = row.signal, .when_blocked_in = SYS_read},
              .choreography = {.shell = Shell::RUNS_IT_IN_BACKGROUND}});
    EXPECT_EQ(result.shell_saw, ShellSaw{});  // never stopped
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.left_for_the_shell, "ls\n");
    EXPECT_TRUE(result.settings_restored);
  }
}

// Ctrl-Z, or a continue, arriving just as the run takes the terminal's
// settings, after its foreground check: the settings it saves are still the
// user's, and they come back at the end.
TEST(JobControl, TakingTheSettingsIsSafeFromAStopOrAContinue) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    int signal;
    Shell shell;
    ShellSaw shell_saw;
  };
  const Row rows[] = {
      {"Ctrl-Z",
       SIGTSTP,
       Shell::CONTINUES_IN_FOREGROUND,
       {.settings_as_before_at_each_stop = {true}}},
      {"SIGCONT", SIGCONT, Shell::NONE, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result = prepare_and_run(
        dir, one_line_excerpt(),
        {.terminal = {.rows = 6, .columns = 20},
         .environment = {.preload = SETTINGS_SIGNAL_SHIM,
                         .preload_variables = {"SHIM_SIGNAL=" + std::to_string(row.signal)}},
         .choreography = {.shell = row.shell}});
    EXPECT_EQ(result.shell_saw, row.shell_saw);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.row_text(3), "...");
    EXPECT_TRUE(result.settings_restored);
  }
}

// Stopped while it waits for the log, continued in the background, then
// given the terminal with no continue (as a shell's fg does for a job that
// is running): the run's settings are taken again at its next flush, so
// echo is off again while it goes on.
TEST(JobControl, BackInTheForegroundWithoutAContinueTheRunTakesItsSettingsAgain) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare_waiting_collection(dir);
  const RunResult result =
      run_jokes(dir, {.environment = {.fake_time = MIDNIGHT},
                      .user = {.keys = "\x1a", .when_blocked_in = SYS_flock},
                      .choreography = {.shell = Shell::GIVES_IT_THE_TERMINAL_WITHOUT_CONTINUING,
                                       .log_held = true}});
  EXPECT_EQ(result.shell_saw, (ShellSaw{.settings_as_before_at_each_stop = {true},
                                        .echo_off_back_in_the_foreground = true}));
  EXPECT_EQ(result.status, 255);  // the shell's SIGTERM
  EXPECT_TRUE(result.settings_restored);
}

// Signals that whoever started the run blocked, and had already sent, stay
// blocked: the run goes on to its joke, as it would have had they come
// after its end. The break key among them is no break of the run's, and the
// keys typed meanwhile stay for the shell.
TEST(JobControl, SignalsBlockedAtTheStartStayBlocked) {
  REQUIRE_FAKETIME();
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGINT}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    const RunResult result = prepare_and_run(dir, one_line_excerpt(),
                                             {.terminal = {.rows = 6, .columns = 20},
                                              .launcher = {.blocked_signals = {signal}},
                                              .user = {.typed_before = "ls\r"}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.row_text(4), "...");
    EXPECT_EQ(result.left_for_the_shell, "ls\n");
    EXPECT_EQ(dir.read("log"), "Friday, 18.12.2026 - 00:00:00.00\r\n");
    EXPECT_TRUE(result.settings_restored);
  }
}

// Runs started together in one foreground process group (a script, make -j,
// xargs -P), five at a time, twenty times: each may start while another has
// the terminal in the run's settings, and none takes those for the user's.
// The terminal is left as it was before the first.
TEST(JobControl, RunsThatShareTheTerminalLeaveItAsItWas) {
  REQUIRE_FAKETIME();
  TempDir dir;
  const RunResult result = prepare_and_run(
      dir, one_line_excerpt(),
      {.terminal = {.rows = 6, .columns = 20},
       .launcher = {.wrapper = {"/bin/sh", "-c",
                                "for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do "
                                "\"$0\" & \"$0\" & \"$0\" & \"$0\" & \"$0\"; wait; done"}}});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.settings_restored);
  const std::string log = dir.read("log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 100);
}

// Ctrl-\ and Ctrl-Z typed while the run waits throw away the keys typed
// before them, as the terminal does for a program without handlers; the
// run's settings, which keep the keys at its own Ctrl-C, change nothing
// there. A terminal set noflsh keeps them, as it would.
TEST(JobControl, CtrlBackslashAndCtrlZThrowTheTypedKeysAway) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::string keys;
    bool noflsh;
    Shell shell;
    int status;
    int signal;
    std::string left;
  };
  const Row rows[] = {
      {"Ctrl-\\", "\x1c", false, Shell::NONE, -1, SIGQUIT, ""},
      {"Ctrl-Z", "\x1a", false, Shell::CONTINUES_IN_FOREGROUND, 0, 0, ""},
      {"Ctrl-\\, noflsh", "\x1c", true, Shell::NONE, -1, SIGQUIT, "ls\n"},
      {"Ctrl-Z, noflsh", "\x1a", true, Shell::CONTINUES_IN_FOREGROUND, 0, 0, "ls\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result = prepare_and_run(
        dir, one_line_excerpt(),
        {.terminal = {.rows = 6, .columns = 20, .noflsh = row.noflsh},
         .user = {.typed_before = "ls\r", .keys = row.keys, .when_blocked_in = SYS_flock},
         .choreography = {.shell = row.shell, .log_held = true}});
    EXPECT_EQ(result.status, row.status);
    EXPECT_EQ(result.signal, row.signal);
    EXPECT_EQ(result.left_for_the_shell, row.left);
    EXPECT_TRUE(result.settings_restored);
  }
}

// Ctrl-\ or Ctrl-Z typed just as the run puts the settings back at its end,
// where every signal is held, still finds the run's noflsh: the terminal
// throws nothing away for it, so the run does, unless the user's settings
// keep the keys. The run has ended all the same.
TEST(JobControl, CtrlBackslashAndCtrlZAsTheSettingsGoBackThrowTheTypedKeysAway) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::string keys;
    bool noflsh;
    std::string left;
  };
  const Row rows[] = {
      {"Ctrl-\\", "\x1c", false, ""},
      {"Ctrl-Z", "\x1a", false, ""},
      {"Ctrl-\\, noflsh", "\x1c", true, "ls\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result = prepare_and_run(
        dir, one_line_excerpt(),
        {.terminal = {.rows = 6, .columns = 20, .noflsh = row.noflsh},
         .environment = {.preload = RESTORE_KEY_SHIM},
         .user = {
             .typed_before = "ls\r", .keys = row.keys, .when_blocked_in = SYS_rt_sigtimedwait}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.row_text(4), "...");
    EXPECT_EQ(result.left_for_the_shell, row.left);
    EXPECT_TRUE(result.settings_restored);
  }
}

namespace {

// The signals a run set a handler or a disposition for, in the order first
// set, from an strace log of rt_sigaction.
std::vector<std::string> signals_handled(const std::string& calls) {
  std::vector<std::string> names;
  const std::string call = "rt_sigaction(SIG";
  for (std::size_t at = calls.find(call); at != std::string::npos; at = calls.find(call, at + 1)) {
    const std::size_t start = at + call.size() - 3;
    const std::string name = calls.substr(start, calls.find(',', start) - start);
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A run that leaves the terminal alone (from cron, in the background of a
// script) handles only the break, the session's end and the two signals it
// ignores; the restorers of the terminal's settings come with the change of
// them.
TEST(JobControl, ARunThatLeavesTheTerminalAloneHandlesOnlyWhatItNeeds) {
  REQUIRE_FAKETIME();
#ifdef JOKES_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtimes set handlers of their own";
#endif
  if (::access("/usr/bin/strace", X_OK) != 0) {
    GTEST_SKIP() << "strace is not installed";
  }
  struct Row {
    const char* name;
    bool terminal;
    std::vector<std::string> handled;
    bool only_those;  // false: those among others
  };
  const Row rows[] = {
      {"without a terminal", false, {"SIGHUP", "SIGINT", "SIGPIPE", "SIGTERM", "SIGXFSZ"}, true},
      {"on a terminal", true, {"SIGCONT", "SIGQUIT", "SIGSEGV", "SIGTSTP", "SIGTTOU"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    prepare(dir, one_line_excerpt());
    const std::string calls = dir.file("calls.txt");
    const RunResult result = run_jokes(
        dir,
        {.terminal = {.rows = 6, .columns = 20, .present = row.terminal},
         .environment = {.fake_time = MIDNIGHT},
         .launcher = {.wrapper = {"/usr/bin/strace", "-o", calls, "-e", "trace=rt_sigaction"}}});
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> handled = signals_handled(dir.read("calls.txt"));
    if (row.only_those) {
      EXPECT_EQ(handled, row.handled);
      continue;
    }
    for (const std::string& name : row.handled) {
      EXPECT_NE(std::find(handled.begin(), handled.end(), name), handled.end()) << name;
    }
  }
}
