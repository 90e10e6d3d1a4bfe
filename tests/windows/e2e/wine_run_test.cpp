// The Windows program's runs, each under Wine on a pseudo-terminal, which
// draws the Windows console there. The clock is pinned with libfaketime:
// Wine reads the host's time through the C library on its Linux side, so
// GetLocalTime shows the faked moment to the hundredth (the log records
// prove it). The Wine prefix and its server are made once for the whole
// suite by scripts/windows-test.sh, named by WINEPREFIX.

#include <filesystem>

#include "e2e_support.h"
#include "wine_support.h"

// Midnight seeds 0 and jumps to offset 0: the demo collection's first jokes,
// the whole screen cell by cell, the cursor right after the "...".
TEST(WineRun, DrawsTheExcerptFromThePinnedClock) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, demo());
  const RunResult result = run_jokes(dir, wine_run("2026-12-18 00:00:00.00"));
  const std::vector<std::string> expected = {
      R"( -= Анекдоты =-                                                                 |)",
      R"(                                                                                |)",
      R"(1. Программист приходит домой, жена спрашивает:                                 |)",
      R"(- Ты хлеба купил?                                                               |)",
      R"(- Купил.                                                                        |)",
      R"(- А почему три батона?                                                          |)",
      R"(- Ты же сказала: "Купи батон, а если будут яйца - возьми три".                  |)",
      R"(- Яиц не было?                                                                  |)",
      R"(- Были. Поэтому и три.                                                          |)",
      R"(                                                                                |)",
      R"(2. Встречаются два кота во дворе. Первый говорит:                               |)",
      R"(- Хозяин вчера весь вечер чинил компьютер.                                      |)",
      R"(- И как?                                                                        |)",
      R"(- Починил. Теперь мышь снова моя.                                               |)",
      R"(                                                                                |)",
      R"(3. Учительница спрашивает Вовочку:                                              |)",
      R"(- Кем ты хочешь стать, когда вырастешь?                                         |)",
      R"(- Пенсионером, Марья Ивановна. Говорят, у них вечно нет времени,                |)",
      R"(зато все их слушают.                                                            |)",
      R"(                                                                                |)",
      R"(4. Сидят два рыбака на морозе. Час сидят, два сидят. Первый не выдерживает:     |)",
      R"(- Слушай, может, домой?                                                         |)",
      R"(...                                                                             |)",
      R"(                                                                                |)",
      R"(                                                                                |)",
  };
  EXPECT_EQ(result.rows, expected);
  EXPECT_EQ(result.cursor_row, 22);
  EXPECT_EQ(result.cursor_column, 3);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("log"), "Friday, 18.12.2026 - 00:00:00.00\r\n");
}

// The record's bytes: a trailing end mark cut off, the record in its place,
// the longest day name and hundredths from the milliseconds.
TEST(WineRun, LogsTheVisitInPlaceOfTheEndMark) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, demo());
  dir.write("log", "Tuesday, 15.12.2026 - 08:00:00.00\r\n\x1a");
  const RunResult result = run_jokes(dir, wine_run("2026-12-16 23:59:59.99"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("log"),
            "Tuesday, 15.12.2026 - 08:00:00.00\r\n"
            "Wednesday, 16.12.2026 - 23:59:59.99\r\n");
}

// No log: the report alone, before anything is drawn; status 2.
TEST(WineRun, AMissingLogStopsBeforeTheTitle) {
  TempDir dir;
  dir.write("anech.txt", "1. joke\r\n");
  const RunResult result = run_jokes(dir, wine_run(""));
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.rows, rows_of({"Runtime error 002 at 0000:0047."}));
  EXPECT_FALSE(std::filesystem::exists(dir.file("log")));
}

// The collection ends before the 20th line: what was read is shown, and the
// report follows right after it; status 100.
TEST(WineRun, ACollectionTooShortEndsWithCode100) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, "1. short\r\nend");
  const RunResult result = run_jokes(dir, wine_run("2026-12-18 00:00:00.00"));
  EXPECT_EQ(result.status, 100);
  EXPECT_EQ(result.rows,
            rows_of({TITLE_ROW, "", "1. short", "endRuntime error 100 at 0000:01F4."}));
}

// Another run holds the log; Ctrl-C is pressed while this one waits for it.
// Once the log is let go the visit is logged, the title drawn, then "^C" and
// a line end below it; status 255, no report.
TEST(WineRun, CtrlCWhileHeldUpShowsCaretCAfterTheTitle) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, demo());
  RunOptions options = wine_run("2026-12-18 00:00:00.00");
  options.launcher.wrapper.push_back(HOLD_LOG_LOCK);
  const RunResult result = run_jokes(dir, options);
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.rows, rows_of({TITLE_ROW, "^C"}));
  EXPECT_EQ(result.cursor_row, 2);
  EXPECT_EQ(result.cursor_column, 0);
  EXPECT_EQ(dir.read("log"), "Friday, 18.12.2026 - 00:00:00.00\r\n");
}
