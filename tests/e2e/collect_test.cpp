// jokes-collect as its users run it: the collection it makes of what it
// reads, every character for what it means.

#include <unistd.h>

#include <cstring>

#include <set>
#include <string>
#include <vector>

#include "collect_run.h"
#include "e2e_support.h"
#include "programs_under_test.h"

TEST(Collect, MakesANumberedCodePage866Collection) {
  TempDir dir;
  dir.write("in.txt", "Первая\n— шутка «тут»\n%\nВторая ☃\n%\n");
  const CollectResult outcome = run_collect(dir, {{"-o", "anech.txt", "in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(dir.read("anech.txt"),
            cp866("1. Первая\r\n- шутка \"тут\"\r\n\r\n2. Вторая ?\r\n\r\n"));
  EXPECT_NE(outcome.out.find("2 jokes"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("anech.txt: 1 character code page 866 cannot hold, replaced by '?'"),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.err.find("of runs will end with code 100"), std::string::npos);
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.txt", "anech.txt"}));
}

TEST(Collect, RepeatFillsTheJumpRangeWithRisingNumbers) {
  TempDir dir;
  dir.write("in.txt", "one\n\ntwo\n");
  const CollectResult outcome = run_collect(dir, {{"--repeat", "in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const std::string collection = dir.read("anech.txt");
  EXPECT_GE(collection.size(), 2'540'000U);
  EXPECT_EQ(collection.substr(0, 22), "1. one\r\n\r\n2. two\r\n\r\n3.");
  EXPECT_EQ(outcome.err, "");
}

// Text copied from systems that keep letters decomposed (И and its breve,
// е and its diaeresis) makes the collection its composed form makes, with
// no letter replaced.
TEST(Collect, DecomposedLettersComeOutWhole) {
  TempDir dir;
  dir.write("composed.txt", "Йод, мой ёлка.\n%\nЁж её съел.\n%\n");
  dir.write("decomposed.txt", "И\u0306од, мои\u0306 е\u0308лка.\n%\nЕ\u0308ж ее\u0308 съел.\n%\n");
  const CollectResult composed = run_collect(dir, {{"-o", "composed.col", "composed.txt"}});
  const CollectResult decomposed = run_collect(dir, {{"-o", "decomposed.col", "decomposed.txt"}});
  EXPECT_EQ(decomposed.status, 0) << decomposed.err;
  EXPECT_EQ(dir.read("decomposed.col"), cp866("1. Йод, мой ёлка.\r\n\r\n2. Ёж её съел.\r\n\r\n"));
  EXPECT_EQ(dir.read("decomposed.col"), dir.read("composed.col"));
  EXPECT_EQ(decomposed.out.find("replaced"), std::string::npos) << decomposed.out;
}

// Marks that show nothing are left out, the line and paragraph separators
// end lines, and each emoji sequence is one '?' at most.
TEST(Collect, InvisibleMarksStayInvisible) {
  TempDir dir;
  dir.write("in.txt",
            "Семья \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466, "
            "\U0001F44D\U0001F3FD, \U0001F1F7\U0001F1FA, 1\uFE0F\u20E3\u2028"
            "\u200Fслева\u202Eнаправо\u2066ли\u2069\u2029конец\n");
  const CollectResult outcome = run_collect(dir, {{"in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(dir.read("anech.txt"), cp866("1. Семья ?, ?, ?, 1\r\nслеванаправоли\r\nконец\r\n\r\n"));
  EXPECT_NE(outcome.out.find("anech.txt: 3 characters code page 866 cannot hold"),
            std::string::npos)
      << outcome.out;
}

// Every character for what it means, the same on every host: a stress
// mark left out and counted, a sign as its look-alike, an invisible mark
// as nothing, a line of no-break spaces as an empty line, NEL, VT and FF
// as line ends; jokes a blank between two words tells apart stay apart.
TEST(Collect, KeepsWhatEveryCharacterMeans) {
  TempDir dir;
  dir.write("in.txt",
            "Не за\u0301мок, а замо\u0301к: ± £ ® ≤ → ½ ß αβγ Ω\n"
            "a\u061Cb\u180Ec\u2065d\uFFF9e\uFFFBf\u3164g\uFFA0h\U000E0100i 1\u20072\n"
            "\u00A0\n"
            "раз\u0085два\vтри\fчетыре\n"
            "\u2003\u00A0\n"
            "Не за мужем, а замужем.\n\n"
            "Не замужем, а за мужем.\n\n"
            "Не  за\tмужем,  а замужем.\n");
  const CollectResult outcome = run_collect(dir, {{"in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(dir.read("anech.txt"), cp866("1. Не замок, а замок: +- GBP (R) <= -> 1/2 ss avg O\r\n"
                                         "abcdefghi 1 2\r\n\r\n"
                                         "2. раз\r\nдва\r\nтри\r\nчетыре\r\n\r\n"
                                         "3. Не за мужем, а замужем.\r\n\r\n"
                                         "4. Не замужем, а за мужем.\r\n\r\n"));
  EXPECT_EQ(outcome.out,
            "anech.txt: 5 jokes read, 1 repeat dropped, 4 written\n"
            "anech.txt: 12 characters code page 866 lacks, written as look-alikes\n"
            "anech.txt: 2 accents (stress marks, say) left out\n");
}

// Each file is read as its own format, and its last joke ends with it: a
// fortune file without a closing "%" keeps its last joke from the next
// file's first, and paragraphs beside fortune files stay jokes of their own.
TEST(Collect, ReadsEachInputOnItsOwn) {
  TempDir dir;
  dir.write("mine.txt", "my first\n\nmy second\n");
  dir.write("open.u8", "a\n%\nb\n");
  dir.write("more.txt", "my third\n\nmy fourth\n");
  dir.write("closed.u8", "c\n%\nd\n%\n");
  const CollectResult outcome =
      run_collect(dir, {{"-q", "mine.txt", "open.u8", "more.txt", "closed.u8"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(dir.read("anech.txt"),
            "1. my first\r\n\r\n2. my second\r\n\r\n3. a\r\n\r\n4. b\r\n\r\n"
            "5. my third\r\n\r\n6. my fourth\r\n\r\n7. c\r\n\r\n8. d\r\n\r\n");
}

// Old files as they were kept: the same two jokes in each set read with
// --from, UTF-16 by its mark, and collections (numbered, CR LF) read back
// as jokes and numbered anew, all make the UTF-8 file's collection.
TEST(Collect, ReadsOldFilesAsTheyAre) {
  const std::string jokes = cp866("1. Ёж и кот\r\n\r\n2. Оно\r\n\r\n");
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    const char* note = "";
  };
  const Row rows[] = {
      {"UTF-8", {}, "Ёж и кот\n%\nОно\n"},
      {"UTF-8 whatever --from says",
       {"--from", "KOI8-R"},
       "Ёж и кот\n%\nОно\n",
       "jokes-collect: in.txt: read as the UTF-8 it is, not as KOI8-R\n"},
      {"a collection in the set --from names",
       {"--from", "CP1251"},
       "1. \xA8\xE6 \xE8 \xEA\xEE\xF2\r\n\r\n2. \xCE\xED\xEE\r\n\r\n"},
      {"UTF-8 with a byte-order mark", {}, "\xEF\xBB\xBFЁж и кот\n%\nОно\n"},
      {"CP1251", {"--from", "CP1251"}, "\xA8\xE6 \xE8 \xEA\xEE\xF2\n%\n\xCE\xED\xEE\n"},
      {"KOI8-R", {"--from=koi8-r"}, "\xB3\xD6 \xC9 \xCB\xCF\xD4\n%\n\xEF\xCE\xCF\n"},
      {"CP866 paragraphs, CR LF",
       {"--from", "CP866"},
       "\xF0\xA6 \xA8 \xAA\xAE\xE2\r\n\r\n\x8E\xAD\xAE\r\n"},
      {"a collection, in code page 866 by its format",
       {},
       "1. \xF0\xA6 \xA8 \xAA\xAE\xE2\r\n\r\n2. \x8E\xAD\xAE\r\n\r\n"},
      {"a collection ended by DOS's end mark",
       {},
       "1. \xF0\xA6 \xA8 \xAA\xAE\xE2\r\n\r\n2. \x8E\xAD\xAE\r\n\r\n\x1A"},
      {"a collection cut short, read as the message advises",
       {"--from", "CP866"},
       "1. \xF0\xA6 \xA8 \xAA\xAE\xE2\r\n\r\n2. \x8E\xAD\xAE"},
      {"UTF-16, little-endian",
       {},
       std::string("\xFF\xFE\x01\x04\x36\x04 \0\x38\x04 \0\x3A\x04\x3E\x04\x42\x04\n\0%\0\n\0"
                   "\x1E\x04\x3D\x04\x3E\x04",
                   30)},
      {"UTF-16, big-endian, whatever --from says",
       {"--from", "CP1251"},
       std::string("\xFE\xFF\x04\x01\x04\x36\0 \x04\x38\0 \x04\x3A\x04\x3E\x04\x42\0\n\0%\0\n"
                   "\x04\x1E\x04\x3D\x04\x3E",
                   30)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", row.input);
    std::vector<std::string> arguments = row.arguments;
    arguments.emplace_back("in.txt");
    const CollectResult outcome = run_collect(dir, {arguments});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), jokes);
    EXPECT_EQ(outcome.err.starts_with("jokes-collect: in.txt:"), row.note[0] != '\0');
    EXPECT_TRUE(outcome.err.starts_with(row.note)) << outcome.err;
  }
}

// The advice for a file that is not UTF-8 names the set its letters read
// in, and that set reads it; a --from that shows its letters as boxes is
// said to, naming the set that would not.
TEST(Collect, NamesTheSetAFileLooksLike) {
  struct Row {
    const char* name;
    std::string input;
    const char* advice;
    const char* jokes;
  };
  // "Съешь ещё булок, Ёж." and, in KOI8-U, "Їжак і єнот з'їли ґудзик."
  const Row rows[] = {
      {"MacCyrillic", "\x91\xFA\xE5\xF8\xFC \xE5\xF9\xDE \xE1\xF3\xEB\xEE\xEA, \xDD\xE6.\n",
       "the file looks like MacCyrillic: read it with --from MacCyrillic\n",
       "1. Съешь ещё булок, Ёж.\r\n\r\n"},
      {"ISO-8859-5", "\xC1\xEA\xD5\xE8\xEC \xD5\xE9\xF1 \xD1\xE3\xDB\xDE\xDA, \xA1\xD6.\n",
       "the file looks like ISO-8859-5: read it with --from ISO-8859-5\n",
       "1. Съешь ещё булок, Ёж.\r\n\r\n"},
      {"KOI8-U",
       "\xB7\xD6\xC1\xCB \xA6 \xA4\xCE\xCF\xD4 \xDA'\xA7\xCC\xC9 \xAD\xD5\xC4\xDA\xC9\xCB.\n",
       "the file looks like KOI8-U: read it with --from KOI8-U\n",
       "1. Їжак i єнот з'їли гудзик.\r\n\r\n"},
      {"UTF-16LE without a mark",
       std::string("\x01\x04\x36\x04 \0\x38\x04 \0\x3A\x04\x3E\x04\x42\x04\n\0", 18),
       "in.txt: UTF-16 without a byte-order mark, by its zero bytes;\n"
       "read it with --from UTF-16LE\n",
       "1. Ёж и кот\r\n\r\n"},
      {"UTF-16BE without a mark",
       std::string("\x04\x01\x04\x36\0 \x04\x38\0 \x04\x3A\x04\x3E\x04\x42\0\n", 18),
       "read it with --from UTF-16BE\n", "1. Ёж и кот\r\n\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", row.input);
    const CollectResult refused = run_collect(dir, {{"in.txt"}});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.ends_with(row.advice)) << refused.err;
    const std::string from = refused.err.substr(refused.err.rfind(' ') + 1);
    const CollectResult read =
        run_collect(dir, {{"--from", from.substr(0, from.size() - 1), "in.txt"}});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.err.find("warning: --from"), std::string::npos) << read.err;
    EXPECT_EQ(dir.read("anech.txt"), cp866(row.jokes));
  }
  TempDir dir;
  dir.write("in.txt", rows[2].input);
  const CollectResult boxes = run_collect(dir, {{"--from", "KOI8-R", "in.txt"}});
  EXPECT_EQ(boxes.status, 0) << boxes.err;
  EXPECT_TRUE(
      boxes.err.starts_with("jokes-collect: in.txt: warning: --from KOI8-R shows 5 letters\n"
                            "as signs, box-drawing or control characters;\n"
                            "the file looks like KOI8-U: read it with --from KOI8-U\n"))
      << boxes.err;
  dir.write("in.txt", rows[4].input);
  const CollectResult swapped = run_collect(dir, {{"--force", "--from", "UTF-16LE", "in.txt"}});
  EXPECT_EQ(swapped.status, 0) << swapped.err;
  EXPECT_TRUE(swapped.err.starts_with(
      "jokes-collect: in.txt: warning: --from UTF-16LE has the byte order wrong;\n"
      "the file looks like UTF-16BE: read it with --from UTF-16BE\n"))
      << swapped.err;
}

// A --from that reads the file worse than the set the guess names is told,
// as the guess weighs it; a table's box-drawing is no sign of KOI8-U, and a
// file that is no UTF-16 is not read as such.
TEST(Collect, CatchesAWrongFromAsTheGuessWeighsIt) {
  // "Съешь же этих мягких французских булок, да выпей чаю." and a table in
  // KOI8-R
  const std::string text =
      "\xF3\xDF\xC5\xDB\xD8 \xD6\xC5 \xDC\xD4\xC9\xC8 \xCD\xD1\xC7\xCB\xC9\xC8 "
      "\xC6\xD2\xC1\xCE\xC3\xD5\xDA\xD3\xCB\xC9\xC8 \xC2\xD5\xCC\xCF\xCB, \xC4\xC1 "
      "\xD7\xD9\xD0\xC5\xCA \xDE\xC1\xC0.\n";
  const std::string table = text +
                            "\n\xA5\xA0\xA0\xA0\xB6\xA0\xA0\xA0\xA8\n\xA1 \xC1 \x81 \xC2 \xA1\n"
                            "\xB0\x80\x80\x80\x8A\x80\x80\x80\xB4\n";
  const std::string looks_koi8_r = "the file looks like KOI8-R: read it with --from KOI8-R\n";
  struct Row {
    const char* name;
    std::string input;
    std::vector<std::string> from;
    int status;
    std::string said;  // at the start of standard error; empty: no warning
  };
  const Row rows[] = {
      {"KOI8-R read as CP1251",
       text,
       {"--from", "CP1251"},
       0,
       "jokes-collect: in.txt: warning: as CP1251 its letters read far worse;\n" + looks_koi8_r},
      {"a KOI8-R table is no KOI8-U",
       table,
       {},
       1,
       "jokes-collect: in.txt: line 1 (byte 0xF3) is not UTF-8;\n" + looks_koi8_r},
      {"KOI8-U reads its boxes as letters",
       table,
       {"--from", "KOI8-U"},
       0,
       "jokes-collect: in.txt: warning: --from KOI8-U reads 2 box-drawing characters\n"
       "as letters;\n" +
           looks_koi8_r},
      {"KOI8-R reads it all", table, {"--from", "KOI8-R"}, 0, ""},
      {"UTF-8 is no UTF-16",
       "Ёж и кот\n",
       {"--from", "UTF-16LE"},
       1,
       "jokes-collect: in.txt: not UTF-16LE: the file has no zero byte;\n"
       "it is UTF-8: leave out --from\n"},
      {"nor is KOI8-R",
       text,
       {"--from", "utf16be"},
       1,
       "jokes-collect: in.txt: not utf16be: the file has no zero byte;\n" + looks_koi8_r},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", row.input);
    std::vector<std::string> arguments = row.from;
    arguments.emplace_back("in.txt");
    const CollectResult outcome = run_collect(dir, {arguments});
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    if (row.said.empty()) {
      EXPECT_EQ(outcome.err.find(": warning: --from"), std::string::npos) << outcome.err;
      EXPECT_EQ(outcome.err.find("far worse"), std::string::npos) << outcome.err;
      EXPECT_EQ(dir.read("anech.txt"),
                cp866("1. Съешь же этих мягких французских булок, да выпей чаю.\r\n\r\n"
                      "2. ╔═══╤═══╗\r\n║ а │ б ║\r\n╟───┼───╢\r\n\r\n"));
    } else {
      EXPECT_TRUE(outcome.err.starts_with(row.said)) << outcome.err;
    }
    if (row.status != 0) {
      EXPECT_EQ(names_in(dir), std::set<std::string>{"in.txt"});
    }
  }
}

// A collection read back loses its numbers but keeps a joke's empty line
// (one made from fortunes) and is read in code page 866 beside UTF-8 files.
TEST(Collect, ReadsACollectionBackAsItsJokes) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string collection;
  };
  const Row rows[] = {
      {"numbers taken off, also one alone on its row",
       {"new.txt", "old.txt"},
       "1. c\r\n\r\n2. a\r\n\r\nb\r\n\r\n3. long\r\n\r\n"},
      {"code page 866 beside UTF-8",
       {"utf8.txt", "cp866.txt"},
       cp866("1. Оно\r\n\r\n2. Ёж\r\n\r\n3. кот\r\nи пёс\r\n\r\n")},
      {"numbers that skip and start again",
       {"gap.txt"},
       "1. A\r\n\r\n2. B\r\n\r\n3. C\r\n\r\n4. D\r\n2024.\r\n\r\n5. E\r\n\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("old.txt", "1. a\r\n\r\nb\r\n\r\n2.\r\nlong\r\n\r\n");
    dir.write("new.txt", "c\n");
    dir.write("cp866.txt", "1. \xF0\xA6\r\n\r\n2. \xAA\xAE\xE2\r\n\xA8 \xAF\xF1\xE1\r\n\r\n");
    dir.write("utf8.txt", "Оно\n");
    dir.write("gap.txt", "1. A\r\n\r\n2. B\r\n\r\n4. C\r\n\r\n7. D\r\n2024.\r\n\r\n1. E\r\n\r\n");
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const CollectResult outcome = run_collect(dir, {arguments});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), row.collection);
  }
}

// Nothing of the input reaches a screen as anything but text: no control
// byte, no line end but CR LF (input that is not UTF-8 is refused above).
TEST(Collect, BadInputNeverReachesTheCollection) {
  struct Row {
    const char* name;
    std::string input;
    std::string collection;
    const char* summary;
  };
  const Row rows[] = {
      {"control bytes",
       "a\x08"
       "b\x07"
       "c\x1B[2Jd\x1A\x7F\te\n",
       "1. abc[2Jd\te\r\n\r\n", "5 control characters in the input left out"},
      {"lone CR, LF and CR LF line ends", "old\rmac\r\rnew\nunix\n\ndos\r\nfile\r\n",
       "1. old\r\nmac\r\n\r\n2. new\r\nunix\r\n\r\n3. dos\r\nfile\r\n\r\n",
       "3 jokes read, 0 repeats dropped, 3 written\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", row.input);
    const CollectResult outcome = run_collect(dir, {{"in.txt"}});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), row.collection);
    EXPECT_NE(outcome.out.find(row.summary), std::string::npos) << outcome.out;
  }
}

// The words take 80 columns after the number: one too many by default.
TEST(Collect, WrapsAt79ColumnsUnlessTold) {
  const std::string words =
      "abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd ab";
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string collection;
  };
  const Row rows[] = {
      {"by default",
       {"in.txt"},
       words,
       "1. abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd abcd\r\n"
       "abcd ab\r\n\r\n"},
      {"--wrap 80", {"--wrap", "80", "in.txt"}, words, "1. " + words + "\r\n\r\n"},
      {"--wrap 65535, the widest",
       {"--wrap", "65535", "in.txt"},
       words + " " + words,
       "1. " + words + " " + words + "\r\n\r\n"},
      {"--wrap 0",
       {"--wrap", "0", "in.txt"},
       words + " " + words,
       "1. " + words + " " + words + "\r\n\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", row.input + "\n");
    const CollectResult outcome = run_collect(dir, {row.arguments});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), row.collection);
  }
}
