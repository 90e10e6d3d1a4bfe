#include "e2e_support.h"

// 12:34:56.78 jumps to 1,988,805; the demo collection's next number there is
// 13594. The whole screen, cell by cell, as the user sees it.
TEST(Run, DrawsTheExcerptAtTheClocksOffset) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, demo());
  RunOptions options;
  options.fake_time = "2026-12-18 12:34:56.78";
  const RunResult result = run_jokes(dir, options);
  const std::vector<std::string> expected = {
      R"( -= Анекдоты =-                                                                 |)",
      R"(                                                                                |)",
      R"(13594. Сидят два рыбака на морозе. Час сидят, два сидят. Первый не выдерживает: |)",
      R"(- Слушай, может, домой?                                                         |)",
      R"(- Рано. Рыба ещё не поняла, что мы ушли.                                        |)",
      R"(                                                                                |)",
      R"(13595. Звонок в техподдержку:                                                   |)",
      R"(- У меня не работает интернет!                                                  |)",
      R"(- Компьютер включён?                                                            |)",
      R"(- Конечно!                                                                      |)",
      R"(- А лампочка на роутере горит?                                                  |)",
      R"(- Не знаю, у нас света нет с утра.                                              |)",
      R"(                                                                                |)",
      R"(13596. Мужик покупает в магазине будильник.                                     |)",
      R"(- Вам какой: обычный или с функцией "ещё пять минут"?                           |)",
      R"(- А есть такой, который сам сходит на работу?                                   |)",
      R"(                                                                                |)",
      R"(13597. Бабушка внуку:                                                           |)",
      R"(- Ты бы шапку надел, на улице минус двадцать!                                   |)",
      R"(- Бабуль, я же в машине поеду.                                                  |)",
      R"(- Вот машине и надень.                                                          |)",
      R"(                                                                                |)",
      R"(...                                                                             |)",
      R"(                                                                                |)",
      R"(                                                                                |)",
  };
  EXPECT_EQ(result.rows, expected);
  EXPECT_EQ(result.cursor_row, 22);
  EXPECT_EQ(result.cursor_column, 3);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.settings_restored);
  EXPECT_EQ(dir.read("log"), "Friday, 18.12.2026 - 12:34:56.78\r\n");
}

// Midnight seeds 0, which jumps to offset 0: the first joke of the file.
TEST(Run, MidnightShowsTheFirstJoke) {
  REQUIRE_FAKETIME();
  TempDir dir;
  prepare(dir, demo());
  RunOptions options;
  options.fake_time = "2026-12-18 00:00:00.00";
  const RunResult result = run_jokes(dir, options);
  EXPECT_EQ(result.rows[2], rows_of({"1. Программист приходит домой, жена спрашивает:"})[0]);
  EXPECT_EQ(result.status, 0);
}

// A screen 20 columns wide: a line of exactly 20 leaves an empty row below
// it, a longer one wraps at once, TAB is one space, BS steps back, BEL rings.
TEST(Run, WrapsAtOnceAndActsOnlyOnCrLfBsBel) {
  REQUIRE_FAKETIME();
  TempDir dir;
  std::string lines = "1. " + std::string(17, 'a') + "\r\n" +          // 20 wide
                      std::string(25, 'b') + "\r\n" +                  // wraps
                      "c\td\r\n" + "ef\bg\a\r\n" + "lone\ncr\rX\r\n";  // lone LF, lone CR
  for (int i = 6; i <= 20; ++i) {
    lines += "l" + std::to_string(i) + "\r\n";
  }
  prepare(dir, lines + "unread\r\n");
  RunOptions options;
  options.rows = 30;
  options.columns = 20;
  options.fake_time = "2026-12-18 00:00:00.00";
  const RunResult result = run_jokes(dir, options);
  std::vector<std::string> text = {" -= Анекдоты =-",
                                   "",
                                   "1. " + std::string(17, 'a'),
                                   "",
                                   std::string(20, 'b'),
                                   "bbbbb",
                                   "c d",
                                   "eg",
                                   "lone",
                                   "X   cr"};
  // The lone CR counts as a line: l19 is the 20th.
  for (int i = 6; i <= 19; ++i) {
    text.push_back("l" + std::to_string(i));
  }
  text.push_back("...");
  EXPECT_EQ(result.rows, rows_of(text, 30, 20));
  EXPECT_EQ(result.bells, 1);
  EXPECT_EQ(result.status, 0);
}

// A joke file that tries to clear the screen, move the cursor, set colours
// and the window title: every byte shows as a glyph, the prompt stays, and
// the drawing starts where the prompt left the cursor.
TEST(Run, EscapeSequencesInTheFileShowAsGlyphs) {
  REQUIRE_FAKETIME();
  TempDir dir;
  std::string hostile =
      "1. \x1b[2J\x1b[H\x1b]0;owned\x07\x1b[31m\x9b"
      "2J\x1b"
      "c\r\n";
  for (int i = 2; i <= 20; ++i) {
    hostile += "\x1b[" + std::to_string(i) + "A\r\n";
  }
  prepare(dir, hostile);
  RunOptions options;
  options.prompt = "user$ ";
  options.fake_time = "2026-12-18 00:00:00.00";
  const RunResult result = run_jokes(dir, options);
  std::vector<std::string> text = {"user$  -= Анекдоты =-", "", "1. ←[2J←[H←]0;owned←[31mЫ2J←c"};
  for (int i = 2; i <= 20; ++i) {
    text.push_back("←[" + std::to_string(i) + "A");
  }
  text.push_back("...");
  EXPECT_EQ(result.rows, rows_of(text));
  EXPECT_EQ(result.cursor_row, 22);
  EXPECT_EQ(result.cursor_column, 3);
}

// The jump, pinned to the byte: a number whose first digit lies just before
// the offset shows without that digit.
TEST(Run, TheClockPicksTheExactOffset) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* fake_time;
    std::size_t offset;
  };
  const Row rows[] = {{"2026-12-18 00:44:45.79", 39}, {"2026-12-18 12:34:56.78", 1'988'805}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fake_time);
    TempDir dir;
    std::string collection = std::string(row.offset - 1, ' ') + "123. joke\r\n";
    for (int i = 2; i <= 20; ++i) {
      collection += "line\r\n";
    }
    prepare(dir, collection);
    RunOptions options;
    options.fake_time = row.fake_time;
    const RunResult result = run_jokes(dir, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.rows[2], rows_of({"23. joke"})[0]);
  }
}
