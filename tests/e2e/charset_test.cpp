// Terminals whose locale names an 8-bit character set: each glyph is drawn in
// that set, or as "?", and never as a byte from 0x80 to 0x9F, which such a
// terminal takes as a control (0x9B starts a control sequence).

#include <iconv.h>

#include <algorithm>

#include "e2e_support.h"

namespace {

std::string utf8_from(const std::string& codeset, const std::string& bytes) {
  iconv_t convert = iconv_open("UTF-8", codeset.c_str());
  std::string out(bytes.size() * 4, '\0');
  char* in_at = const_cast<char*>(bytes.data());
  char* out_at = out.data();
  std::size_t in_left = bytes.size();
  std::size_t out_left = out.size();
  iconv(convert, &in_at, &in_left, &out_at, &out_left);
  iconv_close(convert);
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

TEST(Charset, EightBitTerminalsGetTheirOwnSetAndNoControlByte) {
  REQUIRE_FAKETIME();
  ASSERT_FALSE(russian_locales("KOI8-R").empty()) << "localedef could not make ru_RU.KOI8-R";
  struct Row {
    const char* name;
    std::string locale;
    std::string locale_path;
    const char* codeset;
    std::string first_line;  // as the terminal's set shows it
  };
  const Row rows[] = {
      {"an installed KOI8-R locale", "ru_RU.KOI8-R", russian_locales("KOI8-R"), "KOI8-R",
       "1. Л6n ? ═ ? Ёж"},
      // Not installed: the name still says what the terminal expects.
      {"a CP1251 locale named only", "ru_RU.CP1251", "", "CP1251", "1. Л6n ? ? ? Ёж"},
  };
  // Л 6 n, a box line (0x80 in KOI8-R), a double one (0xA0 there), a smiling
  // face (in neither), Ё ж.
  const std::string collection =
      "1. \x8b"
      "6n \xc4 \xcd \x01 \xf0\xa6\r\n" +
      crlf_lines(2, 20);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result =
        prepare_and_run(dir, collection,
                        {.terminal = {.utf8 = false},
                         .environment = {.locale = row.locale, .locale_path = row.locale_path}});
    EXPECT_EQ(result.status, 0);
    for (const char byte : result.output) {
      const auto value = static_cast<unsigned char>(byte);
      ASSERT_FALSE(value >= 0x80 && value <= 0x9F) << "control byte " << static_cast<int>(value);
    }
    const std::string shown = utf8_from(row.codeset, result.output);
    EXPECT_NE(shown.find(" -= Анекдоты =-"), std::string::npos) << shown;
    EXPECT_NE(shown.find(row.first_line + "\r\x1b"
                                          "D"),
              std::string::npos)
        << shown;
    // Nothing was taken as a control sequence: no answer for the shell, and
    // the cursor is right after the "...".
    EXPECT_EQ(result.left_for_the_shell, "");
    EXPECT_EQ(result.cursor_row, 22);
    EXPECT_EQ(result.cursor_column, 3);
  }
}

// The C and POSIX locales name no character set of their own: the terminal
// gets UTF-8, which it most likely is. A set the C library cannot convert to
// gets ASCII alone, "?" for every other glyph.
TEST(Charset, CPosixAndUnknownSets) {
  REQUIRE_FAKETIME();
  struct Row {
    const char* name;
    std::string locale;
    std::string lang;
    bool utf8_terminal;
    std::string title;
    std::string first_line;
  };
  const Row rows[] = {
      {"LC_ALL=C", "C", "", true, " -= Анекдоты =-", "1. Л6n"},
      {"LANG=POSIX", "", "POSIX", true, " -= Анекдоты =-", "1. Л6n"},
      {"a set with no conversion", "ru_RU.NO-SUCH-SET", "", false, " -= ???????? =-", "1. ?6n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const RunResult result =
        prepare_and_run(dir,
                        "1. \x8b"
                        "6n\r\n" +
                            crlf_lines(2, 20),
                        {.terminal = {.utf8 = row.utf8_terminal},
                         .environment = {.locale = row.locale, .lang = row.lang}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.row_text(0), row.title);
    EXPECT_EQ(result.row_text(2), row.first_line);
    if (!row.utf8_terminal) {
      EXPECT_EQ(std::count_if(result.output.begin(), result.output.end(),
                              [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }),
                0);
    }
  }
}
