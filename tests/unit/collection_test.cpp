#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "collection/charset_guess.h"
#include "collection/check.h"
#include "collection/clean.h"
#include "collection/encode.h"
#include "collection/format/collection_format.h"
#include "collection/format/joke_starts.h"
#include "collection/joke_store.h"
#include "collection/pipeline.h"
#include "collection/select.h"
#include "collection/split.h"
#include "collection/utf16_decoder.h"
#include "collection/wrap.h"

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
       "c\x1B[2J\x1A\x7F\xC2\x9B"
       "d\te",
       "abc[2Jd\te", 0, 6},
      {"every line end", "a\r\nb\rc\nd\r\re\n\r", "a\nb\nc\nd\n\ne\n\n", 0, 0},
      {"line and paragraph separators", "a\u2028b\u2029c", "a\nb\nc", 0, 0},
      {"NEL, VT and FF end a line", "раз\u0085два\vтри\fчетыре", "раз\nдва\nтри\nчетыре", 0, 0},
      {"before a line end they only go", "a\f\nb\v\r\nc\u0085", "a\nb\nc\n", 0, 2},
      {"a line of Unicode blanks is empty", "a\n\u00A0\nb\n \u2007\u3000\t\nc\u00A0",
       "a\n\nb\n\nc\u00A0", 0, 0},
      {"letters and their combining marks composed", "И\u0306од е\u0308лка", "Йод ёлка", 0, 0},
      {"a mark that composes with nothing stays", "x\u0306", "x\u0306", 0, 0},
      {"joiners, direction marks, overrides, isolates",
       "a\u200Db\u200Ec\u200Fd\u202Ae\u202Ef\u2066g\u2069h\u200Bi", "abcdefghi", 0, 0},
      {"letter marks, fillers, annotation marks, more selectors",
       "a\u061Cb\u180Ec\u2065d\uFFF9e\uFFFAf\uFFFBg\u115Fh\u1160i\u3164j\uFFA0k\U000E0100l"
       "\U000E01EFm",
       "abcdefghijklm", 0, 0},
      {"a family joined of four is its first",
       "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466!", "\U0001F468!", 0, 0},
      {"a joiner between letters joins nothing", "a\u200D\U0001F468", "a\U0001F468", 0, 0},
      {"variation selector and skin tone", "\u2764\uFE0F \U0001F44D\U0001F3FD", "\u2764 \U0001F44D",
       0, 0},
      {"a flag's two letters, two flags", "\U0001F1F7\U0001F1FA\U0001F1FA\U0001F1E6.",
       "\U0001F1F7\U0001F1FA.", 0, 0},
      {"a keycap is its digit", "1\uFE0F\u20E3", "1", 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CleanText clean = clean_text(row.bytes);
    EXPECT_EQ(clean.text, row.text);
    EXPECT_EQ(clean.invalid, row.invalid);
    EXPECT_EQ(clean.controls, row.controls);
  }
}

namespace {

// Gathers what split_jokes hands to its callback, each joke copied into a string of its own.
std::vector<std::string> jokes_of(std::string_view text, bool collection = false) {
  std::vector<std::string> jokes;
  split_jokes(text, collection, [&jokes](Joke joke) { jokes.emplace_back(joke); });
  return jokes;
}

// A joke's lines, the width and the columns the number takes, and the rows
// they make.
struct WrapRow {
  const char* name;
  std::string lines;
  std::size_t width;
  std::size_t used;
  std::string rows;
};

template <std::size_t N>
void expect_rows(const WrapRow (&rows)[N]) {
  for (const WrapRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    wrap_joke(row.lines, row.width, row.used, out);
    EXPECT_EQ(out, row.rows);
  }
}

// Rows written with LF, as the collection has them: with CR LF.
std::string crlf(std::string_view rows) {
  std::string out;
  for (const char c : rows) {
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return out;
}

}  // namespace

// A line with only a % on it, blanks after it allowed, makes the text a fortune file, where blank
// lines inside a joke stay. Without such a line, blank lines part the jokes. Blank lines around a
// joke go, but blanks at the end of its last line stay, as in "b  ". Nothing between two
// separators makes no joke.
TEST(SplitJokes, FortuneFilesAndParagraphs) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> jokes;
  };
  const Row rows[] = {
      {"fortune file", "a\nb\n%\nc\n%\n", {"a\nb", "c"}},
      {"fortune file keeps inner blank lines", "a\n\nb\n%\n", {"a\n\nb"}},
      {"blank lines around a joke go", "\n \na\n\t\n%  \n", {"a"}},
      {"paragraphs", "\n\na\nb  \n \n\nc", {"a\nb  ", "c"}},
      {"nothing but separators", "%\n%\n", {}},
      {"the last fortune without its %", "a\n%\nb\n", {{"a"}, {"b"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(jokes_of(row.text), row.jokes);
  }
}

// A collection's jokes are where the next number follows an empty line.
TEST(SplitJokes, ACollectionByItsNumbers) {
  // The first "3." follows a text line, and 2 is the number due, so it stays inside the first
  // joke. The second "3." follows an empty line when 3 is due and starts a joke. The numbers
  // themselves are taken off, whether a blank or a line end comes after them.
  EXPECT_EQ(jokes_of("1. a\n\nb\n3. c\n\n2.\nd\n\n3. e\n\n", true),
            (std::vector<std::string>{"a\n\nb\n3. c", "d", "e"}));
}

// The one rule every reader of a collection goes by: a number row after a
// blank row (a row of blanks is one) starts a joke, and so does one first
// of all; a decimal does not.
TEST(JokeStarts, ANumberRowAfterABlankRow) {
  struct Row {
    const char* row;
    std::size_t length;  // what next_row says, in a run of rows from the top
  };
  const Row rows[] = {
      {"1. first", 3}, {"2. not after a blank", 0},
      {" \t", 0},      {"13.Typed so", 3},
      {"", 0},         {"1.5 kg", 0},
      {"", 0},         {"7.", 2},
      {"", 0},         {"42. ", 4},
  };
  JokeStarts starts;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.row);
    EXPECT_EQ(starts.next_row(row.row), row.length);
  }
  JokeStarts inside_a_joke(false);
  EXPECT_EQ(inside_a_joke.next_row("1. a list"), 0U);
}

TEST(RowAt, EndsAtLfOrCrLf) {
  const std::string_view text = "a\r\nb\nc\r";
  const TextRow first = row_at(text, 0);
  EXPECT_EQ(text.substr(first.start, first.end - first.start), "a");
  const TextRow second = row_at(text, first.next);
  EXPECT_EQ(text.substr(second.start, second.end - second.start), "b");
  const TextRow last = row_at(text, second.next);
  EXPECT_EQ(text.substr(last.start, last.end - last.start), "c");
  EXPECT_EQ(last.next, text.size() + 1);
}

// The bytes must start with joke number 1 and use CR LF throughout. A collection cut short still
// counts, since a file may have lost its end, but a stray LF rules it out wherever it stands. The
// row with "10." shows that the whole number is compared, not just its first digit.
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
      {"1. a\r\n\r\n2. b\r\n", true},   // cut short: no empty line at the end,
      {"1. a\r\n\r\n2. b", true},       // no line end,
      {"1. a\r\n\r\n2. b\r", true},     // cut between CR and LF
      {"1. a\r\n\r\n\x1A\x1A", true},   // DOS's end marks
      {"1. a\r\n\x1A\n", false},        // a stray LF after the mark
      {"1. a\nb\x1A", false},
      {"1. a", false},          // no CR LF at all: someone's one line
      {"2. a\r\n\r\n", false},  // not from 1
      {"10. a\r\n\r\n", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(is_collection(row.bytes), row.collection);
  }
}

TEST(LikelyCharset, NamesTheSetByItsLetters) {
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
      // "Съешь же ещё этих булок, Ёж.": capitals tell MacCyrillic from CP1251
      {"CP1251 with capitals",
       "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, "
       "\xA8\xE6.",
       LikelyCharset::CP1251},
      {"MacCyrillic",
       "\x91\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xDE \xFD\xF2\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, "
       "\xDD\xE6.",
       LikelyCharset::MAC_CYRILLIC},
      {"ISO-8859-5",
       "\xC1\xEA\xD5\xE8\xEC \xD6\xD5 \xD5\xE9\xF1 \xED\xE2\xD8\xE5 \xD1\xE3\xDB\xDE\xDA, "
       "\xA1\xD6.",
       LikelyCharset::ISO_8859_5},
      // "Їжак і єнот з'їли ґудзик.": KOI8-R shows ї і є ґ as boxes
      {"KOI8-U",
       "\xB7\xD6\xC1\xCB \xA6 \xA4\xCE\xCF\xD4 \xDA'\xA7\xCC\xC9 \xAD\xD5\xC4\xDA\xC9\xCB.",
       LikelyCharset::KOI8_U},
      // "Съешь же их." over a table: ╤ and ╢ are no KOI8-U letters
      {"KOI8-R with a table",
       "\xF3\xDF\xC5\xDB\xD8 \xD6\xC5 \xC9\xC8.\n\xA5\xA0\xA0\xB6\xA0\xA0\xA8\n\xA1 \xC1 \x81 "
       "\xC2 \xA1\n\xB0\x80\x80\x8A\x80\x80\xB4\n",
       LikelyCharset::KOI8_R},
      // "Ёж и кот." without a byte-order mark
      {"UTF-16LE", std::string("\x01\x04\x36\x04 \0\x38\x04 \0\x3A\x04\x3E\x04\x42\x04.\0", 18),
       LikelyCharset::UTF16_LE},
      {"UTF-16BE", std::string("\x04\x01\x04\x36\0 \x04\x38\0 \x04\x3A\x04\x3E\x04\x42\0.", 18),
       LikelyCharset::UTF16_BE},
      {"a fortune index's header", std::string("\0\0\0\x02\0\0\0\x5C\0\0\x01\x2A\0\0\0\x1C", 16),
       LikelyCharset::UNKNOWN},
      {"UTF-8 with a bad byte", "Оно и \xFF кот", LikelyCharset::DAMAGED_UTF8},
      {"Latin-1", "caf\xE9 cr\xE8me", LikelyCharset::UNKNOWN},
      {"overlong forms", "a\xC0\xAE\xE0\x80\x9B", LikelyCharset::UNKNOWN},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(likely_charset(row.bytes), row.charset);
  }
}

// The letters a set named shows as boxes or controls, counted against the
// set the text looks like; names as --from takes them.
TEST(LikelyCharset, CountsTheLettersASetLoses) {
  const std::string koi8_u = "\xB7\xD6\xC1\xCB \xA6 \xA4\xCE\xCF\xD4 \xDA'\xA7\xCC\xC9 \xAD";
  EXPECT_EQ(letters_lost(koi8_u, LikelyCharset::KOI8_R, LikelyCharset::KOI8_U), 5U);
  EXPECT_EQ(letters_lost(koi8_u, LikelyCharset::KOI8_U, LikelyCharset::KOI8_U), 0U);
  EXPECT_EQ(letters_lost("\xEE\xED\xEE", LikelyCharset::CP866, LikelyCharset::CP1251), 0U);
  EXPECT_EQ(letters_lost("\xC0\xC1", LikelyCharset::CP866, LikelyCharset::CP1251), 2U);
  // CP1251's capitals are signs in MacCyrillic; a KOI8-R table's ╤ ╢ are
  // KOI8-U's І Є; KOI8-R's small letters are CP1251's capitals.
  EXPECT_EQ(letters_lost("\xC0\xC1", LikelyCharset::MAC_CYRILLIC, LikelyCharset::CP1251), 2U);
  EXPECT_EQ(boxes_read_as_letters("\xA0\xB6\xA0\xB4", LikelyCharset::KOI8_U, LikelyCharset::KOI8_R),
            2U);
  const std::string koi8_r = "\xF3\xDF\xC5\xDB\xD8 \xD6\xC5 \xDC\xD4\xC9\xC8 \xC2\xD5\xCC\xCF\xCB";
  EXPECT_TRUE(reads_far_worse(koi8_r, LikelyCharset::CP1251, LikelyCharset::KOI8_R));
  EXPECT_FALSE(reads_far_worse(koi8_r, LikelyCharset::KOI8_R, LikelyCharset::KOI8_R));
  EXPECT_EQ(charset_named("koi8-r"), LikelyCharset::KOI8_R);
  EXPECT_EQ(charset_named("WINDOWS-1251"), LikelyCharset::CP1251);
  EXPECT_EQ(charset_named("ibm866"), LikelyCharset::CP866);
  EXPECT_EQ(charset_named("MAC-CYRILLIC"), LikelyCharset::MAC_CYRILLIC);
  EXPECT_EQ(charset_named("ISO_8859-5"), LikelyCharset::ISO_8859_5);
  EXPECT_EQ(charset_named("CP1252"), LikelyCharset::UNKNOWN);
}

// Decoding stops at the first bad unit: out keeps what came before it, and bad_at is that unit's
// byte offset. In "a", then a lone surrogate, that is 2. When all is well, bad_at is the input's
// length.
TEST(Utf16ToUtf8, PairsAndDamage) {
  struct Row {
    const char* name;
    std::string bytes;
    bool big_endian;
    std::string utf8;
    bool valid;
    std::size_t bad_at;
  };
  // The lengths are given because the texts hold zero bytes, where a plain literal would end. The
  // pair D83D DE00 works out as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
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

// The same joke twice is kept once, however its lines were broken.
TEST(JokeStore, KeepsEachJokeOnceAndCountsTheRepeats) {
  JokeStore store;
  std::string kept;
  for (const char* joke : {"one two-\nthree\n", "one  two-three\n", "one two\nthree\n",
                           "one\ttwo-three\n", "other ?\n", "other ?\n"}) {
    kept += store.add(joke) ? '+' : '-';
  }
  EXPECT_EQ(kept, "+-+-+-");
  ASSERT_EQ(store.size(), 3U);
  EXPECT_EQ(store.lines(0), "one two-\nthree\n");
  EXPECT_EQ(store.lines(1), "one two\nthree\n");
  EXPECT_EQ(store.lines(2), "other ?\n");
  EXPECT_EQ(store.repeats(), 3U);
  EXPECT_EQ(store.line_count(), 5U);
}

// A blank that parts two words tells two jokes apart; how many blanks, or
// whether a line end stands in for one, does not.
TEST(JokeStore, TellsJokesApartByTheWordsTheirBlanksPart) {
  struct Row {
    const char* name;
    const char* first;
    const char* second;
    bool repeat;
  };
  const Row rows[] = {
      {"a blank moved between words", "Не за мужем, а замужем.\n", "Не замужем, а за мужем.\n",
       false},
      {"a blank more or less inside a word", "за мужем\n", "замужем\n", false},
      {"runs of blanks, tabs and no-break spaces are one", "a  b\t\tc\u00A0 d\n", "a b c d\n",
       true},
      {"a line end is a blank", "a b\nc\n", "a\nb c\n", true},
      {"blanks before the first word and after the last", "  a b\n", "a b\n", true},
      {"a line end after a word's hyphen parts nothing", "Из-\nза\n", "Из-за\n", true},
      {"blanks beside a stop part no words", "Н. Гоголь\n", "Н.Гоголь\n", true},
  };
  const Cp866Encoder encoder;
  const auto encoded = [&encoder](const char* utf8) {
    std::string joke;
    encoder.encode_joke(utf8, joke);
    return joke;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    JokeStore store;
    ASSERT_TRUE(store.add(encoded(row.first)));
    EXPECT_EQ(!store.add(encoded(row.second)), row.repeat);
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
    EXPECT_EQ(encoder.encode(row.utf8, out).replaced, row.replaced);
    EXPECT_EQ(out, row.bytes);
  }
  // A joke's lines lose their trailing blanks, and the last gets its LF too.
  std::string out = "kept\n";
  EXPECT_EQ(encoder.encode_joke("Ёж \t\n\n x ☃\t", out).replaced, 1U);
  EXPECT_EQ(out, "kept\n\xF0\xA6\n\n x ?\n");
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
      // Ours too, where only the C library had one: the same on every host.
      {"±", "+-"},
      {"£", "GBP"},
      {"®", "(R)"},
      {"≤", "<="},
      {"→", "->"},
      {"½", "1/2"},
      {"ß", "ss"},
      {"αβγ Ω", "avg O"},
      {"Ѓ", "\x83"},
      {"\xE2\x80\x87", " "},  // figure space
  };
  const Cp866Encoder encoder;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.utf8);
    std::string out;
    EXPECT_EQ(encoder.encode(row.utf8, out).replaced, 0U);
    EXPECT_EQ(out, row.bytes);
  }
}

// What the summary tells: a look-alike, a stress mark left out, a '?'.
TEST(Cp866Encoder, CountsWhatTheCodePageCouldNotHold) {
  const Cp866Encoder encoder;
  std::string out;
  const CharacterCounts counts = encoder.encode("«за\xCC\x81мок» — 日\xC2\xAD", out);
  EXPECT_EQ(out, "\"\xA7\xA0\xAC\xAE\xAA\" - ?");
  EXPECT_EQ(counts.look_alikes, 3U);
  EXPECT_EQ(counts.dropped, 1U);
  EXPECT_EQ(counts.replaced, 1U);
}

TEST(WrapJoke, BreaksRowsWhereTheLanguageAllows) {
  const WrapRow rows[] = {
      {"fits", "one two\n", 7, 0, "one two\r\n"},
      {"breaks at the blank, which goes", "one two three\n", 7, 0, "one two\r\nthree\r\n"},
      {"a run of blanks at the break goes", "one   two\n", 5, 0, "one\r\ntwo\r\n"},
      {"a TAB is a blank", "one\ttwo\n", 5, 0, "one\r\ntwo\r\n"},
      {"blanks inside a row stay", "a  b\tc\n", 20, 0, "a  b\tc\r\n"},
      {"blanks at a row's end go, past the width or not", "abcd  \nab \n", 5, 0, "abcd\r\nab\r\n"},
      {"blanks at a wrapped line's end go", "ab cd  \n", 4, 0, "ab\r\ncd\r\n"},
      {"the number's columns count", "abc def\n", 7, 3, "abc\r\ndef\r\n"},
      {"after a hyphen", "abc-defgh\n", 6, 0, "abc-\r\ndefgh\r\n"},
      {"after a slash", "abc/defgh\n", 6, 0, "abc/\r\ndefgh\r\n"},
      {"a dash stays with the word before", "ab cd - ef\n", 6, 0, "ab\r\ncd -\r\nef\r\n"},
      {"a wide word is split", "abcdefghij\n", 4, 0, "abcd\r\nefgh\r\nij\r\n"},
      {"a wide word starts a row of its own", "ab cdefghij\n", 4, 0, "ab\r\ncdef\r\nghij\r\n"},
      {"a wide word starts after the number", "abcdefgh\n", 5, 3, "ab\r\ncdefg\r\nh\r\n"},
      {"a word that fits a row leaves the number", "abcde\n", 5, 3, "\r\nabcde\r\n"},
      {"an indent goes on every row", "  ab cd\n", 5, 0, "  ab\r\n  cd\r\n"},
      {"an empty line", "\n", 5, 0, "\r\n"},
      {"width 0 keeps the lines", "one two three\nfour\n", 0, 0, "one two three\r\nfour\r\n"},
  };
  expect_rows(rows);
}

// A paragraph's breaks are chosen over the whole paragraph: no row of one
// word where another break avoids it, then the least raggedness, then the
// fewest rows.
TEST(WrapJoke, ChoosesAParagraphsBreaksAsAWhole) {
  const WrapRow rows[] = {
      {"a paragraph that fits stays one row", "aa bb cc dd\n", 11, 0, "aa bb cc dd\r\n"},
      {"the number pushes a word over: two go down", "aa bb cc dd\n", 11, 3, "aa bb\r\ncc dd\r\n"},
      {"the last row of one word gets the one before", "aa bb cc dd\n", 8, 0, "aa bb\r\ncc dd\r\n"},
      {"unless that leaves one word alone before it", "aaa bbb ccc\n", 8, 0, "aaa bbb\r\nccc\r\n"},
      {"even rows rather than a full one and a short one", "aaa bb cc ddddd\n", 6, 0,
       "aaa\r\nbb cc\r\nddddd\r\n"},
      {"one word a row where no break avoids it", "aaaaaa bbbbbb\n", 8, 0, "aaaaaa\r\nbbbbbb\r\n"},
      {"over the lines it was made of", "aaaa bbbb cc\ndd ee ff\n", 10, 0,
       "aaaa bbbb\r\ncc dd\r\nee ff\r\n"},
      {"a hyphen's half is no word of two", "aa bb cc-dd\n", 8, 0, "aa bb\r\ncc-dd\r\n"},
      {"a first word of one letter", "a bbbbb cc\n", 8, 3, "a\r\nbbbbb cc\r\n"},
      {"blanks wider than the row leave half of it", "          aa bb\n", 8, 0,
       "    aa\r\n    bb\r\n"},
      {"a word wider than the row after blanks", "  abcdefghij\n", 6, 0,
       "  abcd\r\n  efgh\r\n  ij\r\n"},
  };
  expect_rows(rows);
}

// What is left of a wrapped line goes on in the next where that continues
// the sentence; the breaks the joke means stay.
TEST(WrapJoke, ReflowsLinesThatContinueOneAnother) {
  struct Row {
    const char* name;
    std::string lines;
    std::string rows;
  };
  const Row rows[] = {
      {"a small letter goes on", "aaaa bbbb cc\ndd ee\nff\n", "aaaa bbbb\ncc dd ee\nff\n"},
      {"on and on", "aaaa bbbb cc\ndddd eeee ff\ngg\n", "aaaa bbbb\ncc dddd\neeee ff gg\n"},
      {"a line that fits keeps its break", "aaaa\nbb\n", "aaaa\nbb\n"},
      {"a capital after a short line starts anew", "aaaa bbbb cc\nDd\n", "aaaa bbbb\ncc\nDd\n"},
      {"a speaker's line", "aaaa bbbb cc\n- Dd\n", "aaaa bbbb\ncc\n- Dd\n"},
      {"a dash and a small letter go on", "aaaa bbbb cc\n- dd\n", "aaaa bbbb\ncc - dd\n"},
      {"an indented line", "aaaa bbbb cc\n\tdd\n", "aaaa bbbb\ncc\n\tdd\n"},
      {"an indented dash", "aaaa bbbb cc\n  - dd\n", "aaaa bbbb\ncc\n  - dd\n"},
      {"a speaker's hanging indent", "- aa bbbb cc\n  dd\n", "- aa bbbb\n  cc dd\n"},
      {"an indented paragraph", " aaa bbbb cc\n dd\n", " aaa bbbb\n cc dd\n"},
      {"two TABs are no hanging indent", "- aa bbbb cc\n\t\tdd\n", "- aa bbbb\ncc\n\t\tdd\n"},
      {"an empty line", "aaaa bbbb cc\n\ndd\n", "aaaa bbbb\ncc\n\ndd\n"},
      {"Cyrillic small letters", "aaaa bbbb cc\n\xE0\xA0\n", "aaaa bbbb\ncc \xE0\xA0\n"},
      {"a word broken at its hyphen is one again", "aaaa bbbb cc-\ndd\n", "aaaa bbbb\ncc-dd\n"},
      {"a dash after a blank is not a hyphen", "aaaa bbbb c -\ndd\n", "aaaa bbbb\nc - dd\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    wrap_joke(row.lines, 10, 0, out);
    EXPECT_EQ(out, crlf(row.rows));
  }
}

// A long line that ends no sentence was wrapped by its writer: the next
// goes on with it even after a capital, unless the lines are verse; after a
// sentence's end it does not.
TEST(WrapJoke, ReflowsLongLinesThatEndNoSentence) {
  const std::string prose(PROSE_LINE - 5, 'a');
  std::string out;
  wrap_joke(prose + " bbbb cc\nDd\n", PROSE_LINE, 0, out);
  EXPECT_EQ(out, prose + " bbbb\r\ncc Dd\r\n");
  out.clear();
  wrap_joke(prose + " bbbb c.\nDd\n", PROSE_LINE, 0, out);
  EXPECT_EQ(out, prose + " bbbb\r\nc.\r\nDd\r\n");
  // Verse: lines that start with capitals, three in a row, keep their
  // breaks; the rest of one too wide is indented.
  const std::string verse = "A" + prose.substr(1);
  out.clear();
  wrap_joke(verse + " bbbb cc\nDd\nEe\n", PROSE_LINE, 0, out);
  EXPECT_EQ(out, verse + " bbbb\r\n  cc\r\nDd\r\nEe\r\n");
}

// A name at a long line's end after an initial, a dash or a stand-in '?' is
// an attribution: the capital on the next line starts another's sentence.
TEST(WrapJoke, AnAttributionEndsItsLine) {
  const std::string prose(PROSE_LINE - 5, 'a');
  const char* const marks[] = {"M.", "-", "--", "?"};
  for (const char* mark : marks) {
    SCOPED_TRACE(mark);
    std::string out;
    wrap_joke(prose + " " + mark + " Name\nDd\n", PROSE_LINE, 0, out);
    EXPECT_EQ(out, prose + " " + mark + "\r\nName\r\nDd\r\n");
  }
  std::string out;
  wrap_joke(prose + " mm Name\nDd\n", PROSE_LINE, 0, out);
  EXPECT_EQ(out, prose + " mm\r\nName Dd\r\n");
}

TEST(BuildCollection, NumbersJokesWithCrLfAndRepeatsToSize) {
  JokeStore jokes;
  jokes.add("a\nb\n");
  jokes.add("c\n");
  const Collection once = build_collection(jokes, {0, 0});
  EXPECT_EQ(once.bytes, "1. a\r\nb\r\n\r\n2. c\r\n\r\n");
  EXPECT_EQ(once.jokes, 2U);

  const Collection repeated = build_collection(jokes, {0, 38});
  EXPECT_EQ(repeated.bytes, "1. a\r\nb\r\n\r\n2. c\r\n\r\n3. a\r\nb\r\n\r\n4. c\r\n\r\n");
  EXPECT_EQ(repeated.jokes, 4U);
  EXPECT_EQ(repeated.distinct, 2U);
}

// Each copy breaks its first line where its own number leaves room.
TEST(BuildCollection, WrapsEachCopyAfterItsNumber) {
  JokeStore jokes;
  jokes.add("aaaa bbbbbbbbbbbb\n");
  const Collection collection = build_collection(jokes, {20, 230});
  EXPECT_EQ(collection.jokes, 10U);
  EXPECT_EQ(collection.bytes.substr(0, 24), "1. aaaa bbbbbbbbbbbb\r\n\r\n");
  EXPECT_EQ(collection.bytes.substr(216), "10. aaaa\r\nbbbbbbbbbbbb\r\n\r\n");
}

TEST(MakeCollection, FromInputBytesToCollection) {
  const Cp866Encoder encoder;
  // The repeat of the first joke drops out, its '?' not counted.
  const Collection collection =
      make_collection({{.text = "Раз\r\nдва ☃\r\n\r\nРаз два ☃\r\n\r\n\xC0\xAE\x1B"
                                "b\rc\r"}},
                      encoder, {79, 0});
  EXPECT_EQ(collection.bytes, "1. \x90\xA0\xA7\r\n\xA4\xA2\xA0 ?\r\n\r\n2. ??b\r\nc\r\n\r\n");
  EXPECT_EQ(collection.repeats, 1U);
  EXPECT_EQ(collection.replaced, 1U);
  EXPECT_EQ(collection.controls, 1U);
}

// Each input is split as its own format, in order: a fortune file beside
// paragraphs, and a collection read back as its jokes.
TEST(MakeCollection, SplitsEachInputOnItsOwn) {
  const Collection collection =
      make_collection({{.text = "p\n\nq"},
                       {.text = "a\n%\nb"},
                       {.text = "1. c\r\n\r\n2. d\r\n\r\n", .kind = InputKind::COLLECTION}},
                      Cp866Encoder{}, {79, 0});
  EXPECT_EQ(collection.bytes,
            "1. p\r\n\r\n2. q\r\n\r\n3. a\r\n\r\n4. b\r\n\r\n5. c\r\n\r\n6. d\r\n\r\n");
}

// Copies of jokes of which every third is very short: each joke keeps its
// place in every copy, and every one comes first in some runs.
TEST(PlaceCopies, GivesEveryJokeItsTurnInItsOrder) {
  JokeStore jokes;
  std::vector<std::string> firsts;
  for (std::size_t i = 0; i < 3000; ++i) {
    const std::string word = "w" + std::to_string(i * 7 % 3000 + 1000);
    firsts.push_back(word);
    std::string joke = word;
    for (std::size_t words = i % 3 == 2 ? 0 : 200 + i % 100; words > 0; --words) {
      joke += " xx";
    }
    jokes.add(joke + "\n");
  }
  const Collection collection = build_collection(jokes, {DEFAULT_WRAP_WIDTH, SAFE_SIZE});
  ASSERT_GE(collection.bytes.size(), SAFE_SIZE);
  std::size_t at = 0;
  for (std::size_t number = 1; number <= collection.jokes; ++number) {
    const std::string entry = "\r\n" + std::to_string(number) + ". " + firsts[(number - 1) % 3000];
    at = number == 1 ? 0 : collection.bytes.find(entry, at);
    ASSERT_NE(at, std::string::npos) << number;
  }
  const CollectionCheck check = check_collection(collection.bytes);
  EXPECT_EQ(check.runs, 8'640'000U);
  EXPECT_EQ(check.stopped, 0U);
  EXPECT_EQ(check.jokes, 3000U);
  EXPECT_EQ(check.never_first, 0U);
  EXPECT_EQ(check.wide_rows, 0U);
  EXPECT_EQ(check.control_bytes, 0U);
}

// The runs are counted whether they stop or not, so even an empty collection reports them all, and
// stopped must equal that number. The long inputs show that size alone does not help: one holds no
// number to find, the other has numbers but not one CR, which is what ends a line of the excerpt.
TEST(CheckCollection, RunsThatCannotShowTwentyRowsStop) {
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"empty", ""},
      {"no joke number", std::string(3'000'000, 'a')},
      {"LF line ends only",
       [] {
         // Built in place by a lambda called at once; the loop ends with the first joke that
         // brings the text to 3,000,000 bytes or more.
         std::string text;
         for (std::size_t number = 1; text.size() < 3'000'000; ++number) {
           text += std::to_string(number) + ". joke\n\n";
         }
         return text;
       }()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CollectionCheck check = check_collection(row.bytes);
    EXPECT_EQ(check.runs, 8'640'000U);
    EXPECT_EQ(check.stopped, check.runs);
  }
}

// Past the farthest run's joke, and after a joke too short for a jump to
// land in: the two ways a joke never comes first, told apart. The figures
// agree with a replay of every start time written apart from the tool.
TEST(CheckCollection, TellsWhyJokesNeverComeFirst) {
  std::string bytes;
  for (std::size_t number = 1; bytes.size() < 3'000'000; ++number) {
    // Every tenth joke empty (all of them one joke), too short for most
    // jumps: the joke after it never comes first.
    bytes += std::to_string(number) + (number % 10 == 1 ? ".\r\n\r\n"
                                                        : ". joke " + std::to_string(number) +
                                                              std::string(60, '-') + "\r\n\r\n");
  }
  const CollectionCheck check = check_collection(bytes);
  EXPECT_EQ(check.stopped, 0U);
  EXPECT_EQ(check.entries, 40882U);
  EXPECT_EQ(check.jokes, 36794U);
  EXPECT_EQ(check.never_first, 8592U);
  EXPECT_EQ(check.past_reach, 5662U);
  EXPECT_EQ(check.first_past_reach, 34592U);
  EXPECT_EQ(check.examples, (std::vector<std::size_t>{2, 12, 22}));
}

// One shuffled order cut into parts of the same size: successive numbers
// take successive parts, round the order, so `turn` of them keep every
// joke; all the jokes when they fit.
TEST(SelectJokes, SuccessiveNumbersKeepEveryJoke) {
  JokeStore jokes;
  for (std::size_t i = 0; i < 30000; ++i) {
    jokes.add("joke " + std::to_string(i) + " " + std::string(90, 'x') + "\n");
  }
  const Selection first = select_jokes(jokes, 5, 79);
  EXPECT_EQ(first.turn, 2U);
  EXPECT_LT(first.kept.size(), jokes.size());
  EXPECT_GT(first.kept.size(), jokes.size() / 2);
  const Selection next = select_jokes(jokes, 6, 79);
  std::set<std::string> lines;
  for (const Selection* selection : {&first, &next}) {
    for (std::size_t joke = 0; joke < selection->kept.size(); ++joke) {
      lines.emplace(selection->kept.lines(joke));
    }
  }
  EXPECT_EQ(lines.size(), jokes.size());
  // In their order in the input.
  EXPECT_LT(first.kept.lines(0), first.kept.lines(1));
  JokeStore few;
  few.add("one\n");
  few.add("two\n");
  const Selection all = select_jokes(few, 123, 79);
  EXPECT_EQ(all.turn, 1U);
  EXPECT_EQ(all.kept.size(), 2U);
}
