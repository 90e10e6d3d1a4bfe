#include <fstream>
#include <sstream>

#include "e2e_support.h"

namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(JOKES_E2E_FIXTURES) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A collection written out for these tests, in code page 866, so that what
// they expect is the program's alone, whatever the tool comes to place
// where: the first five jokes at the start, where midnight jumps, and the
// jokes 10182 to 10190 where 12:34:56.78 jumps (1,988,805, inside 10182),
// empty lines between.
const std::string& screen_collection() {
  constexpr std::size_t AFTERNOON_JOKES_AT = 1'988'649;
  static const std::string collection = [] {
    std::string bytes = fixture("first_jokes.866");
    while (bytes.size() < AFTERNOON_JOKES_AT) {
      bytes += "\r\n";
    }
    return bytes + fixture("afternoon_jokes.866");
  }();
  return collection;
}

}  // namespace

// 12:34:56.78 jumps to 1,988,805; the collection's next number there is
// 10183. The whole screen, cell by cell, as the user sees it.
TEST(Run, DrawsTheExcerptAtTheClocksOffset) {
  REQUIRE_FAKETIME();
  TempDir dir;
  const RunResult result =
      prepare_and_run(dir, screen_collection(), {.environment = {.fake_time = AFTERNOON}});
  const std::vector<std::string> expected = {
      R"( -= Анекдоты =-                                                                 |)",
      R"(                                                                                |)",
      R"(10183. Мальчик пишет письмо Деду Морозу: "Прошу велосипед.                      |)",
      R"(Если велосипедов нет, можно два самоката - я сам соберу".                       |)",
      R"(                                                                                |)",
      R"(10184. Таксист спрашивает пассажира:                                            |)",
      R"(- Вам по навигатору или побыстрее?                                              |)",
      R"(                                                                                |)",
      R"(10185. Жена мужу:                                                               |)",
      R"(- Ты опять весь вечер в телефоне!                                               |)",
      R"(- Неправда, я ещё и в планшете был.                                             |)",
      R"(                                                                                |)",
      R"(10186. Программист приходит домой, жена спрашивает:                             |)",
      R"(- Ты хлеба купил?                                                               |)",
      R"(- Купил.                                                                        |)",
      R"(- А почему три батона?                                                          |)",
      R"(- Ты же сказала: "Купи батон, а если будут яйца - возьми три".                  |)",
      R"(- Яиц не было?                                                                  |)",
      R"(- Были. Поэтому и три.                                                          |)",
      R"(                                                                                |)",
      R"(10187. Встречаются два кота во дворе. Первый говорит:                           |)",
      R"(- Хозяин вчера весь вечер чинил компьютер.                                      |)",
      R"(...▮                                                                            |)",
      R"(                                                                                |)",
      R"(                                                                                |)",
  };
  EXPECT_EQ(result.grid, expected);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.settings_restored);
  EXPECT_EQ(dir.read("log"), "Friday, 18.12.2026 - 12:34:56.78\r\n");
}

// Midnight seeds 0, which jumps to offset 0: the first joke of the file.
TEST(Run, MidnightShowsTheFirstJoke) {
  REQUIRE_FAKETIME();
  TempDir dir;
  const RunResult result = prepare_and_run(dir, screen_collection());
  EXPECT_EQ(result.row_text(2), "1. Программист приходит домой, жена спрашивает:");
  EXPECT_EQ(result.status, 0);
}

// A screen 20 columns wide: a line of exactly 20 leaves an empty row below
// it, a longer one wraps at once, TAB is one space, BS steps back, BEL rings.
// The lone CR counts as a line: l19 is the 20th.
TEST(Run, WrapsAtOnceAndActsOnlyOnCrLfBsBel) {
  REQUIRE_FAKETIME();
  TempDir dir;
  // "1. " and 17 letters fill the 20 columns exactly: the cursor has already wrapped when CR LF
  // moves it down once more, hence the empty row. The 25 letters take rows of 20 and 5. In "ef\bg"
  // the g overwrites the f. After "lone" the LF keeps column 4, so "cr" lands there, and the CR
  // lets X start the same row: "X   cr".
  const std::string lines = "1. " + std::string(17, 'a') + "\r\n" +          // 20 wide
                            std::string(25, 'b') + "\r\n" +                  // wraps
                            "c\td\r\n" + "ef\bg\a\r\n" + "lone\ncr\rX\r\n";  // lone LF, lone CR
  // The lone CR splits its line in two, so six lines come before l6, and l6 to l19 are the other
  // 14 of the 20. Neither l20 nor "unread" may appear. The output uses 25 rows, so a height of 30
  // keeps it from scrolling.
  const RunResult result = prepare_and_run(dir, lines + crlf_lines(6, 20, "l") + "unread\r\n",
                                           {.terminal = {.rows = 30, .columns = 20}});
  // clang-format off
  const std::vector<std::string> expected = {
      R"( -= Анекдоты =-     |)",
      R"(                    |)",
      R"(1. aaaaaaaaaaaaaaaaa|)",
      R"(                    |)",
      R"(bbbbbbbbbbbbbbbbbbbb|)",
      R"(bbbbb               |)",
      R"(c d                 |)",
      R"(eg                  |)",
      R"(lone                |)",
      R"(X   cr              |)",
      R"(l6                  |)",
      R"(l7                  |)",
      R"(l8                  |)",
      R"(l9                  |)",
      R"(l10                 |)",
      R"(l11                 |)",
      R"(l12                 |)",
      R"(l13                 |)",
      R"(l14                 |)",
      R"(l15                 |)",
      R"(l16                 |)",
      R"(l17                 |)",
      R"(l18                 |)",
      R"(l19                 |)",
      R"(...▮                |)",
      R"(                    |)",
      R"(                    |)",
      R"(                    |)",
      R"(                    |)",
      R"(                    |)",
  };
  // clang-format on
  EXPECT_EQ(result.grid, expected);
  // BEL leaves no cell, so the grid cannot show it; only the count does.
  EXPECT_EQ(result.bells, 1);
  EXPECT_EQ(result.status, 0);
}

// A joke file that tries to clear the screen, move the cursor, set colours
// and the window title: every byte shows as a glyph, the prompt stays, and
// the drawing starts where the prompt left the cursor.
TEST(Run, EscapeSequencesInTheFileShowAsGlyphs) {
  REQUIRE_FAKETIME();
  TempDir dir;
  // The literal is broken up because a hex escape swallows any hex digits after it: "\x9b2" and
  // "\x1bc" would each be read as one character. The byte 0x9B alone starts a control sequence on
  // an 8-bit terminal, yet must show as a letter here. BEL is the exception among these bytes: it
  // leaves no glyph between "owned" and the next arrow.
  const std::string hostile =
      "1. \x1b[2J\x1b[H\x1b]0;owned\x07\x1b[31m\x9b"
      "2J\x1b"
      "c\r\n" +
      crlf_lines(2, 20, "\x1b[", "A");
  // The prompt is drawn before the program starts and ends in column 6; the title brings a leading
  // blank of its own, so two blanks separate them. Had a clear-screen or cursor sequence taken
  // effect, the prompt or the rows below it would be disturbed.
  const RunResult result = prepare_and_run(dir, hostile, {.terminal = {.prompt = "user$ "}});
  const std::vector<std::string> expected = {
      R"(user$  -= Анекдоты =-                                                           |)",
      R"(                                                                                |)",
      R"(1. ←[2J←[H←]0;owned←[31mЫ2J←c                                                   |)",
      R"(←[2A                                                                            |)",
      R"(←[3A                                                                            |)",
      R"(←[4A                                                                            |)",
      R"(←[5A                                                                            |)",
      R"(←[6A                                                                            |)",
      R"(←[7A                                                                            |)",
      R"(←[8A                                                                            |)",
      R"(←[9A                                                                            |)",
      R"(←[10A                                                                           |)",
      R"(←[11A                                                                           |)",
      R"(←[12A                                                                           |)",
      R"(←[13A                                                                           |)",
      R"(←[14A                                                                           |)",
      R"(←[15A                                                                           |)",
      R"(←[16A                                                                           |)",
      R"(←[17A                                                                           |)",
      R"(←[18A                                                                           |)",
      R"(←[19A                                                                           |)",
      R"(←[20A                                                                           |)",
      R"(...▮                                                                            |)",
      R"(                                                                                |)",
      R"(                                                                                |)",
  };
  EXPECT_EQ(result.grid, expected);
}

// The jump, pinned to the byte: a number whose first digit lies just before
// the offset shows without that digit.
TEST(Run, TheClockPicksTheExactOffset) {
  REQUIRE_FAKETIME();
  struct Row {
    std::string fake_time;
    // Counted in bytes from 0, the first byte of the collection.
    std::size_t offset;
  };
  const Row rows[] = {{"2026-12-18 00:44:45.79", 39}, {AFTERNOON, 1'988'805}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fake_time);
    // Declared inside the loop so that the second time starts with a folder of its own.
    TempDir dir;
    // With offset 39, 38 spaces fill bytes 0 to 37, the 1 is byte 38 and the 2 is byte 39.
    // Starting there shows "23. joke"; one byte earlier would show "123. joke" and one later "3.
    // joke", so an error of a single byte either way fails the test.
    const std::string collection =
        std::string(row.offset - 1, ' ') + "123. joke\r\n" + crlf_lines(2, 20);
    const RunResult result =
        prepare_and_run(dir, collection, {.environment = {.fake_time = row.fake_time}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.row_text(2), "23. joke");
  }
}
