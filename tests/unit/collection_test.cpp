#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/charset_guess.h"
#include "collection/collection_builder.h"
#include "collection/cp866_encoder.h"
#include "collection/joke_splitter.h"
#include "collection/line_wrapper.h"
#include "collection/text_cleaner.h"
#include "collection/utf16_decoder.h"

TEST(CleanText, InvalidUtf8ControlsAndLineEnds) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string text;
    std::size_t invalid;
    std::size_t controls;
  };
  const Row rows[] = {
      {"valid text passes", "Ёж 😀 ✓\tx", "Ёж 😀 ✓\tx", 0, 0},
      {"overlong '.'",
       "a\xC0\xAE"
       "b",
       "a??b", 2, 0},
      {"overlong ESC in three bytes", "\xE0\x80\x9B[31m", "???[31m", 3, 0},
      {"overlong BEL, CR, LF", "\xC0\x87\xC0\x8D\xC0\x8A", "??????", 6, 0},
      {"surrogate", "\xED\xA0\x80", "???", 3, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "????", 4, 0},
      {"truncated sequence, then text", "\xE2\x80z", "?z", 1, 0},
      {"stray continuation and F5", "\x80\xF5", "??", 2, 0},
      {"C0 controls but TAB, DEL, C1",
       "a\x08"
       "b\x07"
       "c\x1B[2J\x1A\x7F\xC2\x85"
       "d\te",
       "abc[2Jd\te", 0, 6},
      {"every line end", "a\r\nb\rc\nd\r\re\n\r", "a\nb\nc\nd\n\ne\n\n", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CleanText clean = clean_text(row.bytes);
    EXPECT_EQ(clean.text, row.text);
    EXPECT_EQ(clean.invalid, row.invalid);
    EXPECT_EQ(clean.controls, row.controls);
  }
}

TEST(SplitJokes, FortuneFilesAndParagraphs) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<Joke> jokes;
  };
  const Row rows[] = {
      {"fortune file", "a\nb\n%\nc\n%\n", {{"a", "b"}, {"c"}}},
      {"fortune file keeps inner blank lines", "a\n\nb\n%\n", {{"a", "", "b"}}},
      {"paragraphs", "\n\na\nb  \n\n\nc", {{"a", "b"}, {"c"}}},
      {"nothing but separators", "%\n%\n", {}},
      {"the last fortune without its %", "a\n%\nb\n", {{"a"}, {"b"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(split_jokes(row.text), row.jokes);
  }
}

// A collection's jokes are where the next number follows an empty line.
TEST(SplitJokes, ACollectionByItsNumbers) {
  EXPECT_EQ(split_jokes("1. a\n\nb\n3. c\n\n2.\nd\n\n3. e\n\n", true),
            (std::vector<Joke>{{"a", "", "b", "3. c"}, {"d"}, {"e"}}));
}

TEST(IsCollection, NumberedFromOneWithCrLfOnly) {
  struct Row {
    const char* bytes;
    bool collection;
  };
  const Row rows[] = {
      {"1. a\r\n\r\n2. b\r\n\r\n", true},
      {"1.\r\nlong\r\n\r\n", true},
      {"1. a\n\n2. b\n\n", false},      // LF: someone's own numbered text
      {"1. a\r\nb\nc\r\n\r\n", false},  // one LF among CR LF
      {"1. a\r\n\r\n2. b\r\n", false},  // no empty line at the end
      {"2. a\r\n\r\n", false},          // not from 1
      {"10. a\r\n\r\n", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(is_collection(row.bytes), row.collection);
  }
}

TEST(LikelyCharset, NamesTheSetByItsCommonestLetters) {
  struct Row {
    const char* name;
    std::string bytes;
    LikelyCharset charset;
  };
  const Row rows[] = {
      // "Оно и кот, ёж." in each set
      {"CP1251", "\xCE\xED\xEE \xE8 \xEA\xEE\xF2, \xB8\xE6.", LikelyCharset::CP1251},
      {"KOI8-R", "\xEF\xCE\xCF \xC9 \xCB\xCF\xD4, \xA3\xD6.", LikelyCharset::KOI8_R},
      {"CP866", "\x8E\xAD\xAE \xA8 \xAA\xAE\xE2, \xF1\xA6.", LikelyCharset::CP866},
      {"UTF-8 with a bad byte", "Оно и \xFF кот", LikelyCharset::DAMAGED_UTF8},
      {"Latin-1", "caf\xE9 cr\xE8me", LikelyCharset::UNKNOWN},
      {"overlong forms", "a\xC0\xAE\xE0\x80\x9B", LikelyCharset::UNKNOWN},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(likely_charset(row.bytes), row.charset);
  }
}

TEST(Utf16ToUtf8, PairsAndDamage) {
  struct Row {
    const char* name;
    std::string bytes;
    bool big_endian;
    std::string utf8;
    bool valid;
    std::size_t bad_at;
  };
  const Row rows[] = {
      {"little-endian", std::string("a\0\x16\x04", 4), false, "aЖ", true, 4},
      {"big-endian", std::string("\0a\x04\x16", 4), true, "aЖ", true, 4},
      {"a surrogate pair", std::string("\x3D\xD8\x00\xDE", 4), false, "😀", true, 4},
      {"a lone low surrogate",
       std::string("a\0\x00\xDE"
                   "b\0",
                   6),
       false, "a", false, 2},
      {"a high surrogate at the end", std::string("a\0\x3D\xD8", 4), false, "a", false, 2},
      {"an odd byte at the end", std::string("a\0b", 3), false, "a", false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    std::size_t bad_at = 0;
    EXPECT_EQ(utf16_to_utf8(row.bytes, row.big_endian, out, bad_at), row.valid);
    EXPECT_EQ(out, row.utf8);
    EXPECT_EQ(bad_at, row.bad_at);
  }
}

TEST(Cp866Encoder, EncodesWhatTheCodePageHoldsAndCountsTheRest) {
  struct Row {
    const char* name;
    std::string utf8;
    std::string bytes;
    std::size_t replaced;
  };
  const Row rows[] = {
      {"cyrillic", "Анекдоты", "\x80\xAD\xA5\xAA\xA4\xAE\xE2\xEB", 0},
      {"yo, Ukrainian letters it holds, box drawing", "ёЁєЇ╬", "\xF1\xF0\xF3\xF4\xCE", 0},
      {"characters it lacks", "日本x", "??x", 2},
      {"invalid UTF-8",
       "a\xFF"
       "b\xD0",
       "a?b?", 2},
  };
  const Cp866Encoder encoder;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    EXPECT_EQ(encoder.encode(row.utf8, out), row.replaced);
    EXPECT_EQ(out, row.bytes);
  }
}

// Every look-alike: ours, and those the C library's transliteration gives.
TEST(Cp866Encoder, GivesEveryCharacterItLacksItsLookAlike) {
  struct Row {
    const char* utf8;
    const char* bytes;
  };
  const Row rows[] = {
      // Our own.
      {"«", "\""},
      {"»", "\""},
      {"\xC2\xAD", ""},  // soft hyphen
      {"Ґ", "\x83"},
      {"ґ", "\xA3"},
      {"—", "-"},
      {"‚", "'"},
      {"„", "\""},
      {"•", "\xF9"},
      // The C library's.
      {"і", "i"},
      {"І", "I"},
      {"©", "(C)"},
      {"™", "(TM)"},
      {"€", "EUR"},
      {"×", "x"},
      {"‹", "<"},
      {"›", ">"},
      {"–", "-"},
      {"‒", "-"},
      {"−", "-"},
      {"“", "\""},
      {"”", "\""},
      {"‘", "'"},
      {"’", "'"},
      {"…", "..."},
      {"\xEF\xBB\xBF", ""},  // byte order mark
      {"é", "e"},
  };
  const Cp866Encoder encoder;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.utf8);
    std::string out;
    EXPECT_EQ(encoder.encode(row.utf8, out), 0U);
    EXPECT_EQ(out, row.bytes);
  }
}

TEST(WrapLine, BreaksAtBlanksAndSplitsOnlyWordsWiderThanARow) {
  struct Row {
    const char* name;
    std::string line;
    std::size_t width;
    std::size_t used;
    std::string rows;
  };
  const Row rows[] = {
      {"fits", "one two", 7, 0, "one two\r\n"},
      {"breaks at the blank, which goes", "one two three", 7, 0, "one two\r\nthree\r\n"},
      {"a run of blanks at the break goes", "one   two", 5, 0, "one\r\ntwo\r\n"},
      {"a TAB is a blank", "one\ttwo", 5, 0, "one\r\ntwo\r\n"},
      {"blanks inside a row stay", "a  b\tc", 20, 0, "a  b\tc\r\n"},
      {"the number's columns count", "abc def", 7, 3, "abc\r\ndef\r\n"},
      {"a wide word is split", "abcdefghij", 4, 0, "abcd\r\nefgh\r\nij\r\n"},
      {"a wide word starts a row of its own", "ab cdefghij", 4, 0, "ab\r\ncdef\r\nghij\r\n"},
      {"a wide word starts after the number", "abcdefgh", 5, 3, "ab\r\ncdefg\r\nh\r\n"},
      {"a word that fits a row leaves the number", "abcde", 5, 3, "\r\nabcde\r\n"},
      {"indentation stays where it fits", "  ab cd", 5, 0, "  ab\r\ncd\r\n"},
      {"an empty line", "", 5, 0, "\r\n"},
      {"width 0 keeps the line", "one two three", 0, 0, "one two three\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    wrap_line(row.line, row.width, row.used, out);
    EXPECT_EQ(out, row.rows);
  }
}

TEST(BuildCollection, NumbersJokesWithCrLfAndRepeatsToSize) {
  const std::vector<Joke> jokes = {{"a", "b"}, {"c"}};
  const Collection once = build_collection(jokes, Cp866Encoder{}, 0);
  EXPECT_EQ(once.bytes, "1. a\r\nb\r\n\r\n2. c\r\n\r\n");
  EXPECT_EQ(once.jokes, 2U);

  const Collection repeated = build_collection(jokes, Cp866Encoder{}, 38);
  EXPECT_EQ(repeated.bytes, "1. a\r\nb\r\n\r\n2. c\r\n\r\n3. a\r\nb\r\n\r\n4. c\r\n\r\n");
  EXPECT_EQ(repeated.jokes, 4U);
  EXPECT_EQ(repeated.distinct, 2U);
}

// Each copy breaks its first line where its own number leaves room.
TEST(BuildCollection, WrapsEachCopyAfterItsNumber) {
  const std::vector<Joke> jokes = {{"aaaa bbbbbbbbbbbb"}};
  const Collection collection = build_collection(jokes, Cp866Encoder{}, 230, 20);
  EXPECT_EQ(collection.jokes, 10U);
  EXPECT_EQ(collection.bytes.substr(0, 24), "1. aaaa bbbbbbbbbbbb\r\n\r\n");
  EXPECT_EQ(collection.bytes.substr(216), "10. aaaa\r\nbbbbbbbbbbbb\r\n\r\n");
}

TEST(MakeCollection, FromInputBytesToCollection) {
  const Cp866Encoder encoder;
  const Collection collection = make_collection({"Раз\r\nдва ☃\r\n\r\n\xC0\xAE\x1B"
                                                 "b\rc\r"},
                                                encoder, {79, 0});
  EXPECT_EQ(collection.bytes, "1. \x90\xA0\xA7\r\n\xA4\xA2\xA0 ?\r\n\r\n2. ??b\r\nc\r\n\r\n");
  EXPECT_EQ(collection.replaced, 1U);
  EXPECT_EQ(collection.invalid, 2U);
  EXPECT_EQ(collection.controls, 1U);
}

// Each input is split as its own format, in order: a fortune file beside
// paragraphs, and a collection read back as its jokes.
TEST(MakeCollection, SplitsEachInputOnItsOwn) {
  const Collection collection =
      make_collection({"p\n\nq", "a\n%\nb", "1. c\r\n\r\n2. d\r\n\r\n"}, Cp866Encoder{}, {79, 0});
  EXPECT_EQ(collection.bytes,
            "1. p\r\n\r\n2. q\r\n\r\n3. a\r\n\r\n4. b\r\n\r\n5. c\r\n\r\n6. d\r\n\r\n");
}
