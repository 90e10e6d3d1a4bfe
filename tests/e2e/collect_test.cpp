// jokes-collect as its users run it: what it makes, and what it refuses.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>

#include <set>
#include <string>
#include <vector>

#include "collect_run.h"
#include "e2e_support.h"
#include "programs_under_test.h"

namespace {

// A process that writes line ("y\n") into a pipe for as long as anyone
// reads it, as yes(1) does. Returns the end to read.
int endless_input(pid_t& writer, const std::string& line = "y\n") {
  int ends[2];
  if (::pipe(ends) != 0) {
    return -1;
  }
  writer = ::fork();
  if (writer == 0) {
    ::close(ends[0]);
    ::signal(SIGPIPE, SIG_DFL);
    std::string lines;
    for (int i = 0; i < 32768; ++i) {
      lines += line;
    }
    while (::write(ends[1], lines.data(), lines.size()) > 0) {
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  return ends[0];
}

// A limit of the address space, none under the sanitizers, which reserve
// more than any limit here.
rlim_t address_space_of(rlim_t limit) {
#ifdef JOKES_SANITIZED
  static_cast<void>(limit);
  return RLIM_INFINITY;
#else
  return limit;
#endif
}

// Opens the named pipe for writing once the child has it open for reading:
// then it is past its start. -1 if the child ends first.
int open_when_read(const std::string& fifo, pid_t child) {
  for (;;) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, 0);
      return fd;
    }
    siginfo_t info{};
    if (errno != ENXIO ||
        ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != 0) {
      return -1;
    }
    const timespec pause{0, 1'000'000};
    ::nanosleep(&pause, nullptr);
  }
}

// The file type bits of what name is itself; 0 if there is nothing.
mode_t type_of(const std::string& name) {
  struct stat status {};
  return ::lstat(name.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// The folder's names that are not among the given ones.
std::set<std::string> others(const TempDir& dir, const std::set<std::string>& known) {
  std::set<std::string> names = names_in(dir);
  for (const std::string& name : known) {
    names.erase(name);
  }
  return names;
}

// A run on a file system like FAT: no unnamed files, no links, no modes.
CollectOptions without_unnamed_files(CollectOptions start) {
  start.preload.insert(start.preload.begin(), NO_UNNAMED_FILES_SHIM);
  return start;
}

}  // namespace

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

// Each refusal names its cause, exits non-zero and leaves no file behind.
TEST(Collect, RefusesBadInputAndLeavesNothingBehind) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* message;
    bool unprivileged = false;
  };
  const Row rows[] = {
      {"missing input", {"nothing.txt"}, 1, "nothing.txt: No such file or directory"},
      {"unreadable input", {"secret.txt"}, 1, "secret.txt: Permission denied", true},
      {"input is a folder", {"sub"}, 1, "sub: Is a directory"},
      {"existing output", {"-o", "taken.txt", "in.txt"}, 1, "taken.txt already exists"},
      {"no jokes", {"blank.txt"}, 1, "no jokes found"},
      {"a fortune index", {"in.dat"}, 1, "not a text file"},
      {"a fortune index read in a set", {"--from=CP1251", "in.dat"}, 1, "not a text file"},
      {"CP1251 without --from",
       {"old.txt"},
       1,
       "old.txt: line 2 (byte 0xCE) is not UTF-8;\n"
       "the file looks like CP1251: read it with --from CP1251\n"},
      {"KOI8-R without --from",
       {"koi.txt"},
       1,
       "the file looks like KOI8-R: read it with --from KOI8-R"},
      {"CP866 without --from",
       {"cp866.txt"},
       1,
       "cp866.txt: line 1 (byte 0x8E) is not UTF-8;\n"
       "the file looks like CP866: read it with --from CP866\n"},
      {"overlong forms of '.' and ESC",
       {"overlong.txt"},
       1,
       "overlong.txt: line 1 (byte 0xC0) is not UTF-8;\n"
       "name the file's character set with --from\n"},
      {"UTF-8 with one bad byte",
       {"in.txt", "damaged.txt"},
       1,
       "damaged.txt: line 2 (byte 0xFF) is not valid UTF-8;\n"
       "mend it, or name the file's character set with --from\n"},
      {"a byte the set lacks",
       {"--from", "CP1251", "lacks.txt"},
       1,
       "lacks.txt: line 2 (byte 0x98) is not CP1251\n"},
      {"damaged UTF-16",
       {"odd16.txt"},
       1,
       "odd16.txt: UTF-16 (by its byte-order mark) damaged at byte 4"},
      {"an unknown set",
       {"--from", "NO-SUCH-SET", "in.txt"},
       2,
       "--from: no character set 'NO-SUCH-SET' is known here"},
      {"a file known to be over the limit",
       {"big.txt"},
       1,
       "big.txt: 65 MiB,\nmore than the 64 MiB any joke file comes near\n"},
      {"inputs over the limit together",
       {"in.txt", "limit.txt"},
       1,
       "the inputs hold 65 MiB in all, up to limit.txt:\nmore than the 64 MiB one run takes\n"},
      {"no input named", {}, 2, "no input file given"},
      {"unknown option", {"--shout=loud", "in.txt"}, 2, "unknown option --shout\n"},
      {"unknown short option", {"-qx", "in.txt"}, 2, "unknown option -x\n"},
      {"option without its value", {"in.txt", "--output"}, 2, "option --output needs a value"},
      {"size is not a number", {"--size=lots", "in.txt"}, 2, "--size takes"},
      {"wrap width too narrow", {"--wrap=19", "in.txt"}, 2, "--wrap takes 0"},
      {"wrap width too wide", {"--wrap=65536", "in.txt"}, 2, "--wrap takes 0"},
      {"an empty --from", {"--from=", "in.txt"}, 2, "--from needs the name of a character set\n"},
      {"UTF-32 by its mark, little-endian",
       {"u32le.txt"},
       1,
       "u32le.txt: UTF-32 (by its byte-order mark), not read here;\n"},
      {"UTF-32 by its mark, big-endian", {"u32be.txt"}, 1, "u32be.txt: UTF-32 (by its"},
      {"a name with control bytes",
       {"a\x1B[2J\rb.txt"},
       1,
       "jokes-collect: a?[2J?b.txt: No such file or directory\n"},
      {"a folder that takes no new file",
       {"-o", "shut/new.txt", "in.txt"},
       1,
       "the folder shut cannot take a new file (shut/new.txt):\nPermission denied\n",
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    dir.write("secret.txt", "joke\n", 0);
    dir.write("blank.txt", "\n\n%\n%\n");
    dir.write("in.dat", std::string("\0\0\0\2", 4));
    dir.write("taken.txt", "mine");
    dir.write("old.txt", "Ok\n\xCE\xED\xEE \xE8 \xEA\xEE\xF2\n");
    dir.write("koi.txt", "\xEF\xCE\xCF \xC9 \xCB\xCF\xD4\n");
    dir.write("cp866.txt", "\x8E\xAD\xAE \xA8 \xAA\xAE\xE2\r\n");
    dir.write("overlong.txt", "a\xC0\xAE\xE0\x80\x9B[31m\n");
    dir.write("damaged.txt", "Ёж\nи \xFF кот\n");
    dir.write("lacks.txt", "\xCE\xED\xEE\n\x98\n");
    dir.write("odd16.txt", std::string("\xFF\xFE"
                                       "a\0b",
                                       5));
    ::mkdir(dir.file("sub").c_str(), 0777);
    ::mkdir(dir.file("shut").c_str(), 0555);
    dir.write("u32le.txt", std::string("\xFF\xFE\0\0a\0\0\0", 8));
    dir.write("u32be.txt", std::string("\0\0\xFE\xFF\0\0\0a", 8));
    // Sparse: their size is all the tool may look at before refusing them.
    dir.write("big.txt", "");
    dir.write("limit.txt", "");
    ASSERT_EQ(::truncate(dir.file("big.txt").c_str(), off_t{65} << 20U), 0);
    ASSERT_EQ(::truncate(dir.file("limit.txt").c_str(), off_t{64} << 20U), 0);
    if (row.unprivileged) {
      runnable_copy(dir, JOKES_COLLECT_PROGRAM);  // in place before the folder is listed
    }
    const std::set<std::string> before = names_in(dir);
    const CollectResult outcome = run_collect(dir, {row.arguments, -1, row.unprivileged});
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
    EXPECT_EQ(names_in(dir), before);
    EXPECT_EQ(dir.read("taken.txt"), "mine");
  }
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

// The new collection keeps the old one's mode and, where the system lets
// (as root), its owner, so that its user's jokes can still open it; where
// the file system has no modes it is written all the same.
TEST(Collect, ForceReplacesAnExistingCollection) {
  for (const bool fat : {false, true}) {
    SCOPED_TRACE(fat ? "no modes, no unnamed files" : "unnamed staging file");
    TempDir dir;
    dir.write("in.txt", "joke\n");
    dir.write("anech.txt", "old");
    ASSERT_EQ(::chmod(dir.file("anech.txt").c_str(), 0604), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
      ASSERT_EQ(::chown(dir.file("anech.txt").c_str(), 1234, 5678), 0);
    }
    const CollectOptions start{{"--force", "-q", "in.txt"}};
    const CollectResult outcome = run_collect(dir, fat ? without_unnamed_files(start) : start);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), "1. joke\r\n\r\n");
    EXPECT_EQ(outcome.out, "");
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("anech.txt").c_str(), &status), 0);
    if (!fat) {
      EXPECT_EQ(status.st_mode & 07777U, 0604U);
    }
    if (root && !fat) {
      EXPECT_EQ(status.st_uid, 1234U);
      EXPECT_EQ(status.st_gid, 5678U);
    }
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

// /dev/zero and yes(1) are refused at the stated limit; under a memory limit
// far above it, as an input that took all memory would not be.
TEST(Collect, RefusesEndlessInputInBoundedMemory) {
  const rlim_t memory = address_space_of(rlim_t{1} << 30U);
  {
    SCOPED_TRACE("/dev/zero");
    TempDir dir;
    const CollectResult outcome =
        run_collect(dir, {.arguments = {"/dev/zero"}, .address_space = memory});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("/dev/zero: not a text file"), std::string::npos) << outcome.err;
    EXPECT_EQ(names_in(dir), std::set<std::string>{});
  }
  {
    SCOPED_TRACE("yes");
    TempDir dir;
    pid_t writer = -1;
    const int input = endless_input(writer);
    const CollectRun child =
        start_collect(dir, {.arguments = {"-"}, .input = input, .address_space = memory});
    ::close(input);
    const CollectResult outcome = wait_for_collect(child);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("standard input: more than 64 MiB,\nmore than any joke file holds"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(names_in(dir), std::set<std::string>{});
  }
}

// --check reads a collection that never ends to the 64 MiB limit, says so,
// and takes little more memory than those 64 MiB: not a record per row,
// whether the rows are short ("y"), empty or each a joke number. The joke
// the limit cuts ("1. j" of "1. jokes") is no joke of its own that never
// comes first.
TEST(Collect, CheckReadsEndlessInputToItsLimitInBoundedMemory) {
  struct Row {
    const char* line;
    rlim_t memory;
    int status;
  };
  const Row rows[] = {
      {"y\n", rlim_t{128} << 20U, 1},
      {"\n", rlim_t{128} << 20U, 1},
      {"1. joke\r\n\r\n", rlim_t{256} << 20U, 0},
      {"1. jokes\r\n\r\n", rlim_t{256} << 20U, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    TempDir dir;
    pid_t writer = -1;
    const int input = endless_input(writer, row.line);
    const CollectRun child = start_collect(dir, {.arguments = {"--check", "/dev/stdin"},
                                                 .input = input,
                                                 .address_space = address_space_of(row.memory)});
    ::close(input);
    const CollectResult endless = wait_for_collect(child);
    ::waitpid(writer, nullptr, 0);
    EXPECT_EQ(endless.status, row.status) << endless.err;
    EXPECT_NE(endless.out.find("/dev/stdin: read to the 64 MiB limit, and checked no farther\n"),
              std::string::npos)
        << endless.out << endless.err;
  }
  TempDir dir;
  const CollectResult zero =
      run_collect(dir, {.arguments = {"--check", "/dev/zero"},
                        .address_space = address_space_of(rlim_t{128} << 20U)});
  EXPECT_EQ(zero.status, 1);
  EXPECT_NE(zero.out.find("/dev/zero: read to the 64 MiB limit, and checked no farther\n"),
            std::string::npos)
      << zero.out << zero.err;
}

// "-" is standard input for --check as for every input, and the name it
// prints goes through the filter every name does: no byte of it acts on a
// terminal.
TEST(Collect, CheckReadsStandardInputAndShowsNamesSafely) {
  TempDir dir;
  const std::string name = "a\x1B[2J\rb.txt";
  dir.write(name, "1. joke\r\n\r\n");
  const int input = ::open(dir.file(name).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  const CollectResult piped = run_collect(dir, {.arguments = {"--check", "-"}, .input = input});
  ::close(input);
  EXPECT_EQ(piped.err, "");
  EXPECT_TRUE(piped.out.starts_with("standard input: 1 joke number (1 different)\n")) << piped.out;
  const CollectResult named = run_collect(dir, {{"--check", name}});
  EXPECT_TRUE(named.out.starts_with("a?[2J?b.txt: 1 joke number (1 different)\n")) << named.out;
  EXPECT_EQ(named.out.find('\x1B'), std::string::npos);
}

// The file size limit fails the write, as a full disk does, rather than
// ending the run unexplained: a message, status 1 and not even a temporary
// file, unnamed or named.
TEST(Collect, TheFileSizeLimitFailsTheWriteAndLeavesNoFile) {
  for (const bool fat : {false, true}) {
    SCOPED_TRACE(fat ? "named staging file" : "unnamed staging file");
    TempDir dir;
    dir.write("in.txt", "joke\n");
    const CollectOptions start{.arguments = {"--size=4000000", "in.txt"},
                               .file_size = rlim_t{1} << 20U};
    const CollectResult outcome = run_collect(dir, fat ? without_unnamed_files(start) : start);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "jokes-collect: anech.txt: File too large\n");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"in.txt"});
  }
}

// The output file is checked at the start, and once more as the collection
// takes its name: one that appears meanwhile is not replaced, by each way
// the file system allows that.
TEST(Collect, LeavesAnOutputThatAppearsWhileItRuns) {
  struct Row {
    const char* name;
    bool fat;
    std::vector<std::string> environment;
  };
  const Row rows[] = {
      {"an unnamed file linked", false, {}},
      {"a named file renamed", true, {}},
      {"a named file, no refusing rename", true, {"NO_RENAME_FLAGS=1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("in.fifo").c_str(), 0666), 0);
    const CollectOptions start{.arguments = {"-o", "anech.txt", "in.fifo"},
                               .environment = row.environment};
    const CollectRun child = start_collect(dir, row.fat ? without_unnamed_files(start) : start);
    const int fifo = open_when_read(dir.file("in.fifo"), child.pid);
    ASSERT_GE(fifo, 0);
    dir.write("anech.txt", "mine");
    ASSERT_EQ(::write(fifo, "joke\n", 5), 5);
    ::close(fifo);
    const CollectResult outcome = wait_for_collect(child);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("anech.txt already exists; use --force"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(dir.read("anech.txt"), "mine");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.fifo", "anech.txt"}));
  }
}

// A symbolic link that takes the name in the last instant is named as one,
// with no word of --force, which would not replace it either.
TEST(Collect, ALinkAppearingAsTheCollectionIsNamedGetsNoForceHint) {
  for (const bool fat : {false, true}) {
    SCOPED_TRACE(fat ? "named staging file" : "unnamed staging file");
    TempDir dir;
    dir.write("in.txt", "joke\n");
    const CollectOptions start{.arguments = {"in.txt"},
                               .preload = {STAGING_FAULTS_SHIM},
                               .environment = {"LINK_AT_FSYNC=anech.txt"}};
    const CollectResult outcome = run_collect(dir, fat ? without_unnamed_files(start) : start);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              "jokes-collect: anech.txt is a symbolic link, not a regular file:\n"
              "it is left as it is;\nname the file it leads to\n");
    EXPECT_EQ(type_of(dir.file("anech.txt")), S_IFLNK);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.txt", "anech.txt"}));
  }
}

TEST(Collect, DashAsOutputIsStandardOutput) {
  TempDir dir;
  dir.write("in.txt", "joke\n");
  const CollectResult outcome = run_collect(dir, {{"-o", "-", "in.txt"}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "1. joke\r\n\r\n");
  EXPECT_NE(outcome.err.find("standard output: 1 joke read, 0 repeats dropped, 1 written\n"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(names_in(dir), std::set<std::string>{"in.txt"});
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

// On a terminal a large input shows how far its reading has come, counted
// for that file alone, and the line is gone before anything else is said.
// (Where standard error is not a terminal, as in every test above, nothing
// of it shows.)
TEST(Collect, ProgressOnATerminalIsPerFileAndClearedBeforeAMessage) {
  TempDir dir;
  const std::string large(std::size_t{9} << 20U, 'x');
  dir.write("a.txt", large);
  dir.write("b.txt", large);
  const RunResult run =
      run_jokes(dir, {.terminal = {.rows = 3},
                      .launcher = {.command = {JOKES_COLLECT_PROGRAM, "-o", "-", "a.txt", "b.txt",
                                               "nothing.txt"}}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("jokes-collect: reading b.txt: 9 of 9 MiB"), std::string::npos);
  EXPECT_EQ(run.rows, rows_of({"jokes-collect: nothing.txt: No such file or directory"}, 3));
}

// The version is the one the project is built as.
TEST(Collect, VersionIsTheBuildsOwn) {
  TempDir dir;
  const CollectResult outcome = run_collect(dir, {{"--version"}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, std::string("jokes-collect ") + JOKES_VERSION + "\n");
}

TEST(Collect, HelpFitsEightyColumns) {
  TempDir dir;
  const CollectResult outcome = run_collect(dir, {{"--help"}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find("--from=CHARSET"), std::string::npos);
  expect_rows_fit_80_columns(outcome.out);
}

// The warning that some runs find no joke comes whenever --check would say
// so, and is read on an 80-column terminal;
// -q, which asks for silence, silences it too.
TEST(Collect, SmallCollectionWarningFitsEightyColumnsAndQuietSilencesIt) {
  TempDir dir;
  dir.write("in.txt", "joke\n");
  const CollectResult warned =
      run_collect(dir, {{"-o", "a-collection-with-a-long-name.txt", "in.txt"}});
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.err,
            "jokes-collect: warning: 100.000% of runs will end with code 100: jokes\n"
            "jumps up to 2534961 bytes in and needs a joke number with 20 rows\n"
            "after the jump; the collection holds 11 bytes. Use --repeat to fill it.\n");
  expect_rows_fit_80_columns(warned.err);
  // Past the jump range, but with too few rows after the farthest jump.
  const CollectResult near = run_collect(dir, {{"--size=2535000", "-o", "near.txt", "in.txt"}});
  EXPECT_EQ(near.status, 0);
  EXPECT_NE(near.err.find("warning: 0.006% of runs will end with code 100"), std::string::npos)
      << near.err;
  dir.write("utf8.txt", "Ёж\n");
  const CollectResult quiet = run_collect(dir, {{"-q", "--from", "KOI8-R", "in.txt", "utf8.txt"}});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");  // nor the note that utf8.txt is read as UTF-8
}

// Only a regular file becomes the collection: whatever else the output's
// name holds is left as it is, --force or not, and the message says what it
// is, with no word of --force.
TEST(Collect, WritesOnlyARegularFile) {
  enum class Make { NOTHING, DEVICE, PIPE, SOCKET, LINK, FOLDER };
  struct Row {
    const char* name;
    Make make;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Row rows[] = {
      {"a device node", Make::DEVICE, {"--force", "-o", "out", "in.txt"}, "out is a device, not"},
      {"the system's null device",
       Make::NOTHING,
       {"-o", "/dev/null", "in.txt"},
       "/dev/null is a device, not a regular file"},
      {"a named pipe", Make::PIPE, {"--force", "-o", "out", "in.txt"}, "out is a named pipe, not"},
      {"a socket", Make::SOCKET, {"--force", "-o", "out", "in.txt"}, "out is a socket, not"},
      {"a symbolic link",
       Make::LINK,
       {"--force", "-o", "out", "in.txt"},
       "out is a symbolic link, not a regular file:\nit is left as it is;\nname the file it"},
      {"a folder", Make::FOLDER, {"--force", "-o", "out", "in.txt"}, "out: Is a directory\n"},
      {"a folder named with a slash",
       Make::FOLDER,
       {"-o", "out/", "in.txt"},
       "out/: Is a directory\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    dir.write("target.txt", "mine");
    const std::string out = dir.file("out");
    if (row.make == Make::DEVICE && ::mknod(out.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
      std::printf("skipped %s: making a device node needs root\n", row.name);
      continue;
    }
    if (row.make == Make::PIPE) {
      ASSERT_EQ(::mkfifo(out.c_str(), 0666), 0);
    } else if (row.make == Make::SOCKET) {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(out.size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, out.c_str());
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
      ::close(fd);
    } else if (row.make == Make::LINK) {
      ASSERT_EQ(::symlink("target.txt", out.c_str()), 0);
    } else if (row.make == Make::FOLDER) {
      ASSERT_EQ(::mkdir(out.c_str(), 0777), 0);
    }
    const mode_t type = type_of(out);
    const std::set<std::string> before = names_in(dir);
    const CollectResult outcome = run_collect(dir, {row.arguments});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("--force"), std::string::npos) << outcome.err;
    EXPECT_EQ(type_of(out), type);
    EXPECT_EQ(names_in(dir), before);
    EXPECT_EQ(dir.read("target.txt"), "mine");
  }
}

// An output that is also an input, by any name, would fold the old
// collection back into itself: refused, even with --force.
TEST(Collect, RefusesAnOutputThatIsAlsoAnInput) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    bool input_on_standard_input = false;
    std::vector<std::string> wrapper;
  };
  const Row rows[] = {
      {"the same name", {"--force", "-o", "in.txt", "in.txt"}},
      {"standard output appending to an input",
       {"-q", "-o", "-", "in.txt"},
       false,
       {"/bin/sh", "-c", "exec \"$@\" >> in.txt", "sh"}},
      {"among the other inputs", {"--force", "-o", "in.txt", "other.txt", "in.txt"}},
      {"a hard link of an input", {"--force", "-o", "link.txt", "in.txt"}},
      {"a symbolic link as the input", {"--force", "-o", "in.txt", "alias.txt"}},
      {"standard input", {"--force", "-o", "in.txt", "-"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    dir.write("other.txt", "another\n");
    ASSERT_EQ(::link(dir.file("in.txt").c_str(), dir.file("link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("in.txt", dir.file("alias.txt").c_str()), 0);
    const std::set<std::string> before = names_in(dir);
    const int input =
        row.input_on_standard_input ? ::open(dir.file("in.txt").c_str(), O_RDONLY) : -1;
    CollectOptions start{row.arguments, input};
    start.wrapper = row.wrapper;
    const CollectResult outcome = run_collect(dir, start);
    if (input >= 0) {
      ::close(input);
    }
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find(" is also an input:\nwrite the collection to another file"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(dir.read("in.txt"), "joke\n");
    EXPECT_EQ(names_in(dir), before);
  }
}

// Where no unnamed file can be made (FAT), a named staging file takes its
// place and nothing of it stays; a name of 250 characters, valid on every
// common file system, is no longer one once staged; a new file gets the
// usual mode, though the file system sets none.
TEST(Collect, WritesWhereNoUnnamedFileCanBeMade) {
  const std::string long_name(250, 'x');
  struct Row {
    const char* name;
    bool fat;
    std::vector<std::string> arguments;
    std::string output;
  };
  const Row rows[] = {
      {"a new file, no unnamed files", true, {"in.txt"}, "anech.txt"},
      {"a long name replaced, no unnamed files",
       true,
       {"-f", "-o", long_name, "in.txt"},
       long_name},
      {"a long name replaced", false, {"-f", "-o", long_name, "in.txt"}, long_name},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    if (row.arguments[0] == "-f") {
      dir.write(row.output, "old", 0600);
    }
    const CollectOptions start{row.arguments};
    const CollectResult outcome = run_collect(dir, row.fat ? without_unnamed_files(start) : start);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read(row.output), "1. joke\r\n\r\n");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.txt", row.output}));
    if (row.arguments[0] != "-f") {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      struct stat status {};
      ::stat(dir.file(row.output).c_str(), &status);
      EXPECT_EQ(status.st_mode & 0777U, 0666U & ~mask);
    }
  }
}

// A named staging file outlives no signal that ends the run, whether it
// comes from the keyboard, the session, a timer or another program.
TEST(Collect, NoSignalLeavesTheNamedStagingFile) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1};
  for (const int signal_number : signals) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDir dir;
    dir.write("in.txt", "joke\n");
    const CollectResult outcome = run_collect(
        dir, without_unnamed_files(
                 {.arguments = {"in.txt"},
                  .preload = {STAGING_FAULTS_SHIM},
                  .environment = {"SIGNAL_AT_FSYNC=" + std::to_string(signal_number)}}));
    EXPECT_EQ(outcome.signal, signal_number);
    EXPECT_EQ(names_in(dir), std::set<std::string>{"in.txt"});
  }
}

// A kill, which nothing can catch, may leave the staging file: its name says
// what it is, and the next run for that output names it.
TEST(Collect, AKilledRunsStagingFileIsNamedByTheNext) {
  TempDir dir;
  dir.write("in.txt", "joke\n");
  const CollectResult killed = run_collect(
      dir, without_unnamed_files({.arguments = {"in.txt"},
                                  .preload = {STAGING_FAULTS_SHIM},
                                  .environment = {"SIGNAL_AT_FSYNC=" + std::to_string(SIGKILL)}}));
  EXPECT_EQ(killed.signal, SIGKILL);
  const std::set<std::string> left = others(dir, {"in.txt"});
  ASSERT_EQ(left.size(), 1U);
  const std::string staged = *left.begin();
  EXPECT_TRUE(staged.starts_with("anech.txt.jokes-collect-")) << staged;
  EXPECT_TRUE(staged.ends_with(".tmp")) << staged;

  const CollectResult quiet = run_collect(dir, {{"-q", "in.txt"}});
  EXPECT_EQ(quiet.err, "");  // -q holds back the warning too
  const CollectResult next = run_collect(dir, {{"--force", "in.txt"}});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find("warning: " + staged + " is a collection\na killed run left unfinished"),
            std::string::npos)
      << next.err;
  EXPECT_EQ(dir.read("anech.txt"), "1. joke\r\n\r\n");
}

// When the finished collection cannot take its name, the staging file goes
// too, and an existing output stays as it was.
TEST(Collect, AFailedRenameLeavesNoStagingFile) {
  struct Row {
    const char* name;
    bool fat;
    bool force;
  };
  const Row rows[] = {
      {"unnamed, replacing", false, true},
      {"named, replacing", true, true},
      {"named, a new file", true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    if (row.force) {
      dir.write("anech.txt", "mine");
    }
    const std::set<std::string> before = names_in(dir);
    CollectOptions start{.arguments = {"in.txt"},
                         .preload = {STAGING_FAULTS_SHIM},
                         .environment = {"RENAME_FAILS=1"}};
    if (row.force) {
      start.arguments.insert(start.arguments.begin(), "--force");
    }
    const CollectResult outcome = run_collect(dir, row.fat ? without_unnamed_files(start) : start);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("anech.txt: Input/output error"), std::string::npos) << outcome.err;
    EXPECT_EQ(names_in(dir), before);
    if (row.force) {
      EXPECT_EQ(dir.read("anech.txt"), "mine");
    }
  }
}
