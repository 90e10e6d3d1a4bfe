// jokes-collect's collections as a run of jokes meets them: rows that read
// well, every joke with its turn to come first, and --check to see it.

#include <sys/resource.h>

#include <set>
#include <string>
#include <vector>

#include "collect_run.h"
#include "e2e_support.h"

namespace {

// A fortune file of different jokes, every fourth a very short one: a run
// jumps into so short a joke seldom, so the joke after it seldom comes first.
// About 1.6 MB: one copy fits the jump range, two do not.
std::string jokes_after_short_ones() {
  std::string text;
  for (std::size_t i = 0; i < 20000; ++i) {
    if (i % 4 == 3) {
      text += "Ok " + word_for(i) + "\n%\n";
    } else {
      text +=
          "Joke " + word_for(i) + " goes on" + std::string(i % 7 * 10 + 20, '!') + "\nand on.\n%\n";
    }
  }
  return text;
}

// A fortune file of different jokes from one row to 25, about 1.9 MB: one
// copy nearly fills the jump range, and the stretch after a long joke
// catches jumps enough with no blanks, so its number's place is the jokes'.
std::string jokes_of_many_lengths() {
  std::string text;
  for (std::size_t i = 0; i < 10000; ++i) {
    text += "Joke " + word_for(i) + "\n";
    for (std::size_t row = 0; row < i % 9 * 3; ++row) {
      text += "and on and on.\n";
    }
    text += "%\n";
  }
  return text;
}

}  // namespace

// What is left of a long line goes on in the line that continues its
// sentence, the number's columns counted; a speaker's line, an author line,
// verse and a sentence's end keep their breaks.
TEST(CollectLayout, ReflowsLinesThatGoOnAndKeepsTheBreaksAJokeMeans) {
  TempDir dir;
  dir.write("in.txt",
            "В Истине есть что-то магнетическое, но поскольку она лежит посередине, то и не\n"
            "притягивает.\n"
            "\t-- Евгений Кащеев\n"
            "%\n"
            "- Открывай, сосед, у нас тут разговор на полчаса, не меньше, а то и больше, и ещё\n"
            "- Кто там?\n"
            "Он запел, и в этот вечер все соседи слушали его песню долго и терпеливо, до конца.\n"
            "Я помню чудное мгновенье,\n"
            "Передо мной явилась ты,\n"
            "%\n");
  const CollectResult outcome = run_collect(dir, {{"-q", "in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(
      dir.read("anech.txt"),
      cp866("1. В Истине есть что-то магнетическое, но поскольку она лежит посередине, то и\r\n"
            "не притягивает.\r\n"
            "\t-- Евгений Кащеев\r\n"
            "\r\n"
            "2. - Открывай, сосед, у нас тут разговор на полчаса, не меньше, а то и больше,\r\n"
            "и ещё\r\n"
            "- Кто там?\r\n"
            "Он запел, и в этот вечер все соседи слушали его песню долго и терпеливо,\r\n"
            "до конца.\r\n"
            "Я помню чудное мгновенье,\r\n"
            "Передо мной явилась ты,\r\n"
            "\r\n"));
}

// A word carried over from a wrapped row goes on with its sentence: into a
// line at the speaker's hanging indent, and into a dash that goes on with a
// small letter. An author line or a quote indented on its own, and the
// sentence after an attribution, keep their breaks.
TEST(CollectLayout, ReflowLeavesNoWordAloneInItsSentence) {
  TempDir dir;
  dir.write("in.txt",
            "- Вот вы отрицаете биополе. А чем объяснить, что японская девочка легко разбивала\n"
            "  рукой кирпич?\n"
            "%\n"
            "Если помимо написанного не существует больше ни истины, ни добра, значит, Бог\n"
            "- это всего лишь книга?\n"
            "%\n"
            "Грех, если женщина выглядит менее красивой, чем могла бы быть. - М. Сервантес\n"
            "Женщина не должна скрывать свою красоту.\n"
            "%\n"
            "Есть лишь два радикальных способа борьбы со старостью - молодость и смертность\n"
            "\t\t-- из записной книжки\n"
            "%\n"
            "Он сказал мне тогда слова, которые я запомнил на всю жизнь, слово в слово, вот\n"
            "    Жизнь прожить - не поле перейти.\n"
            "%\n");
  const CollectResult outcome = run_collect(dir, {{"-q", "in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(dir.read("anech.txt"),
            cp866("1. - Вот вы отрицаете биополе. А чем объяснить, что японская девочка легко\r\n"
                  "  разбивала рукой кирпич?\r\n"
                  "\r\n"
                  "2. Если помимо написанного не существует больше ни истины, ни добра, значит,\r\n"
                  "Бог - это всего лишь книга?\r\n"
                  "\r\n"
                  "3. Грех, если женщина выглядит менее красивой, чем могла бы быть. -\r\n"
                  "М. Сервантес\r\n"
                  "Женщина не должна скрывать свою красоту.\r\n"
                  "\r\n"
                  "4. Есть лишь два радикальных способа борьбы со старостью - молодость\r\n"
                  "и смертность\r\n"
                  "\t\t-- из записной книжки\r\n"
                  "\r\n"
                  "5. Он сказал мне тогда слова, которые я запомнил на всю жизнь, слово в\r\n"
                  "слово, вот\r\n"
                  "    Жизнь прожить - не поле перейти.\r\n"
                  "\r\n"));
}

// A paragraph's breaks are chosen over the whole paragraph: a saying the
// number pushes over by a word takes the word before it down too, and the
// rows of a paragraph its writer wrapped even out so that its last word is
// not left alone; a paragraph that fits one row stays one.
TEST(CollectLayout, ReflowChoosesAParagraphsBreaksAsAWhole) {
  TempDir dir;
  dir.write("in.txt",
            "Переходный возраст - это когда мужчина неспешно переходит от одной женщины к "
            "другой.\n"
            "%\n"
            "Где добыть самую правдивую истину о любви? Не спросить ли мудрецов? Но если бы\n"
            "мудрец познал любовь, остался ли бы он по-прежнему мудрецом? Не лучше ли спросить\n"
            "медиков? Но любовь не болезнь. Не спросить ли влюблённых? Но человек, исполненный\n"
            "любви, захочет ли он анализировать себя для ответа на этот ваш вопрос?\n"
            "Или тех, которые были влюблены и теперь уже разлюбили?\n"
            "%\n"
            "Ничто так не украшает квартиру, как довольная жена и накрытый к ужину стол.\n"
            "%\n");
  const CollectResult outcome = run_collect(dir, {{"-q", "in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(
      dir.read("anech.txt"),
      cp866("1. Переходный возраст - это когда мужчина неспешно переходит от одной женщины\r\n"
            "к другой.\r\n"
            "\r\n"
            "2. Где добыть самую правдивую истину о любви? Не спросить ли мудрецов? Но\r\n"
            "если бы мудрец познал любовь, остался ли бы он по-прежнему мудрецом? Не лучше\r\n"
            "ли спросить медиков? Но любовь не болезнь. Не спросить ли влюблённых? Но\r\n"
            "человек, исполненный любви, захочет ли он анализировать себя для ответа на этот\r\n"
            "ваш вопрос?\r\n"
            "Или тех, которые были влюблены и теперь уже разлюбили?\r\n"
            "\r\n"
            "3. Ничто так не украшает квартиру, как довольная жена и накрытый к ужину стол.\r\n"
            "\r\n"));
}

// Every row the reflow makes carries its paragraph's indent: a speaker's
// line continued at its hanging indent, and a paragraph indented four
// blanks.
TEST(CollectLayout, ReflowKeepsTheIndentOnEveryRow) {
  TempDir dir;
  dir.write("in.txt",
            "- Вот вы отрицаете биополе. А чем объяснить, что японская девочка легко разбивала\n"
            "  рукой кирпич, а потом ещё и доску толщиной в ладонь, и всё это одной левой "
            "рукой?\n"
            "- Тем, что девочка японская, а кирпич - отечественный.\n"
            "%\n"
            "Из правил для новичков:\n"
            "    Если первый участник группы преодолел реку, не замочив при этом ноги, все\n"
            "    остальные участники похода обязательно промокнут, даже если пойдут по мосту.\n"
            "%\n");
  const CollectResult outcome = run_collect(dir, {{"-q", "in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(
      dir.read("anech.txt"),
      cp866("1. - Вот вы отрицаете биополе. А чем объяснить, что японская девочка легко\r\n"
            "  разбивала рукой кирпич, а потом ещё и доску толщиной в ладонь, и всё это\r\n"
            "  одной левой рукой?\r\n"
            "- Тем, что девочка японская, а кирпич - отечественный.\r\n"
            "\r\n"
            "2. Из правил для новичков:\r\n"
            "    Если первый участник группы преодолел реку, не замочив при этом ноги, все\r\n"
            "    остальные участники похода обязательно промокнут, даже если пойдут\r\n"
            "    по мосту.\r\n"
            "\r\n"));
}

// Verse stays verse: lines that start with capitals, however long, keep
// their breaks; one too wide wraps on its own, its rest indented, and the
// next line starts its own row.
TEST(CollectLayout, VerseKeepsItsLines) {
  TempDir dir;
  dir.write("in.txt",
            "Я помню чудное мгновенье: передо мной явилась ты в вечернем свете зари вдали\n"
            "Как мимолётное виденье, как гений чистой красоты\n"
            "В томленьях грусти безнадежной, в тревогах шумной суеты и в разговорах за столом\n"
            "Звучал мне долго голос нежный и снились милые черты.\n"
            "%\n");
  const CollectResult outcome = run_collect(dir, {{"-q", "in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(
      dir.read("anech.txt"),
      cp866("1. Я помню чудное мгновенье: передо мной явилась ты в вечернем свете зари вдали\r\n"
            "Как мимолётное виденье, как гений чистой красоты\r\n"
            "В томленьях грусти безнадежной, в тревогах шумной суеты и в разговорах\r\n"
            "  за столом\r\n"
            "Звучал мне долго голос нежный и снились милые черты.\r\n"
            "\r\n"));
}

// With --repeat, every joke can come first, in its input order, and
// --check finds the collection sound.
TEST(CollectLayout, RepeatGivesEveryJokeItsTurn) {
  TempDir dir;
  dir.write("in.txt", jokes_after_short_ones());
  const CollectResult made = run_collect(dir, {{"-q", "--repeat", "in.txt"}});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string collection = dir.read("anech.txt");
  EXPECT_EQ(collection.substr(0, 23), "1. Joke a goes on!!!!!!");
  EXPECT_NE(collection.find("\r\n4. Ok d "), std::string::npos);
  const CollectResult check = run_collect(dir, {{"--check", "anech.txt"}});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("anech.txt: "), std::string::npos);
  EXPECT_NE(check.out.find(" (20000 different)\n"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("runs that end with code 100: 0.000%\n"), std::string::npos);
  EXPECT_NE(check.out.find("runs that start at a cut number: 0.000%\n"), std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("jokes that never come first: 0\n"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("rows wider than 79 columns: 0\n"), std::string::npos);
}

// No jump lands inside a number: every run shows its number whole, and
// every joke can still come first.
TEST(CollectLayout, RepeatShowsEveryNumberWhole) {
  TempDir dir;
  dir.write("in.txt", jokes_of_many_lengths());
  ASSERT_EQ(run_collect(dir, {{"-q", "--repeat", "in.txt"}}).status, 0);
  const CollectResult check = run_collect(dir, {{"--check", "anech.txt"}});
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("runs that start at a cut number: 0.000%\n"), std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("jokes that never come first: 0\n"), std::string::npos) << check.out;
}

// Every jump finds a joke number with 20 rows after it: after a joke of
// 5 KB whose last copy starts before the farthest jump and ends past
// --repeat's size, one more copy follows; after jokes of one long row each,
// where a number past that jump has only a row or two after it, copies
// follow until it has 20.
TEST(CollectLayout, RepeatLeavesTwentyRowsAfterTheFarthestJump) {
  std::string long_joke;
  for (int row = 0; row < 79; ++row) {
    long_joke += "abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef\n";
  }
  struct Row {
    const char* name;
    std::string jokes;
  };
  const Row rows[] = {
      {"a long joke", long_joke + "xxxxxxxxxxxxxxx\n"},
      {"one long row each", std::string(3000, 'x') + "\n\n" + std::string(2900, 'y') + "\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", row.jokes);
    const CollectResult made = run_collect(dir, {{"-q", "--repeat", "--wrap=0", "in.txt"}});
    ASSERT_EQ(made.status, 0) << made.err;
    const CollectResult check = run_collect(dir, {{"--check", "anech.txt"}});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("runs that end with code 100: 0.000%\n"), std::string::npos)
        << check.out;
  }
}

// A list of a joke's own, after an empty line, stays in the joke, its items
// lined up: the collection read back gives the same collection, and --check
// counts a run that starts at the list as one inside a joke.
TEST(CollectLayout, AJokesOwnListStaysInIt) {
  TempDir dir;
  dir.write("in.txt",
            "Rules:\n\n1. No arguing.\n2. See 1.\n%\nSecond joke\n%\n"
            "Rules:\n1. No arguing.\n   Never.\n\n2. See 1.\n%\n");
  ASSERT_EQ(run_collect(dir, {{"-q", "-o", "once.txt", "in.txt"}}).status, 0);
  const std::string once = dir.read("once.txt");
  // Its items line up, whichever of them needs the blank.
  EXPECT_EQ(once,
            "1. Rules:\r\n\r\n 1. No arguing.\r\n 2. See 1.\r\n\r\n"
            "2. Second joke\r\n\r\n"
            "3. Rules:\r\n 1. No arguing.\r\n   Never.\r\n\r\n 2. See 1.\r\n\r\n");
  ASSERT_EQ(run_collect(dir, {{"-q", "-o", "twice.txt", "once.txt"}}).status, 0);
  EXPECT_EQ(dir.read("twice.txt"), once);
  ASSERT_EQ(run_collect(dir, {{"-q", "--repeat", "-o", "full.txt", "in.txt"}}).status, 0);
  const CollectResult check = run_collect(dir, {{"--check", "full.txt"}});
  EXPECT_NE(check.out.find(" (3 different)\n"), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("runs that start at a number inside a joke: 0.000%"), std::string::npos)
      << check.out;
}

// Old hand-typed collections wrote "13.Text": each such number after an
// empty line starts its joke, as "13. Text" does; "3.5" is a decimal.
TEST(CollectLayout, ANumberWithoutABlankAfterItsDotStartsAJoke) {
  struct Row {
    const char* name;
    std::string old;
    std::string collection;
  };
  const Row rows[] = {
      {"after one with a blank", "1. One\r\n\r\n2.Two\r\n\r\n3.5 litres\r\n",
       "1. One\r\n\r\n2. Two\r\n\r\n3.5 litres\r\n\r\n"},
      {"from the first", "1.One\r\n\r\n2.Two\r\n", "1. One\r\n\r\n2. Two\r\n\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("old.txt", row.old);
    const CollectResult outcome = run_collect(dir, {{"-q", "-o", "new.txt", "old.txt"}});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(dir.read("new.txt"), row.collection);
  }
}

// --size is the most written: a collection that fits the 64 MiB the tool
// reads back.
TEST(CollectLayout, SizeIsTheMostWritten) {
  TempDir dir;
  dir.write("in.txt", "a joke\n\nanother one\n");
  const CollectResult made = run_collect(dir, {{"-q", "--size=100000", "in.txt"}});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::size_t size = dir.read("anech.txt").size();
  EXPECT_LE(size, 100000U);
  EXPECT_GT(size, 100000U - 20U);  // no room left for one more entry
}

TEST(CollectLayout, WritesTheSameJokeOnce) {
  TempDir dir;
  dir.write("a.txt", "one\n\ntwo\nlines\n");
  dir.write("b.txt", "two lines\n\nthree\n");
  const CollectResult outcome = run_collect(dir, {{"a.txt", "b.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(dir.read("anech.txt"), "1. one\r\n\r\n2. two\r\nlines\r\n\r\n3. three\r\n\r\n");
  EXPECT_TRUE(outcome.out.starts_with("anech.txt: 4 jokes read, 1 repeat dropped, 3 written\n"))
      << outcome.out;
}

// One line says what was read, dropped and written, and the copies that
// fill the size asked for.
TEST(CollectLayout, TheSummarySaysWhatWasReadAndWritten) {
  TempDir dir;
  dir.write("in.txt", "one\n\ntwo\n\none\n");
  const CollectResult outcome = run_collect(dir, {{"--size=50", "in.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(dir.read("anech.txt").size(), 50U);
  EXPECT_EQ(outcome.out, "anech.txt: 3 jokes read, 1 repeat dropped, 2 written and 3 copies\n");
}

// What runs of jokes would do with a collection, and the exit status that
// says whether it is sound.
TEST(CollectLayout, CheckSaysWhatRunsWouldDo) {
  // The same joke under every number: every run shows it, cut short where
  // the jump lands inside its number.
  std::string numbered;
  for (std::size_t number = 1; numbered.size() < 2'600'000; ++number) {
    numbered += std::to_string(number) + ". joke\r\nline\r\n\r\n";
  }
  struct Row {
    const char* name;
    std::string collection;
    int status;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"too short",
       "1. joke\r\n\r\n",
       1,
       {"anech.txt: 1 joke number (1 different)\n", "runs that end with code 100: 100.000%\n",
        "jokes that never come first: 1\nlikeliest"}},
      {"a bell and a row too wide where runs show them",
       "\a" + std::string(80, 'x') + "\r\n\r\n" + numbered,
       1,
       {"runs that end with code 100: 0.000%\n",
        "runs that start at a number inside a joke: 0.000%\n", "rows wider than 79 columns: 1\n",
        "bytes a terminal takes as control: 1\n"}},
      // Runs that land inside a number show the joke under a cut number:
      // it does not come first for them.
      {"sound",
       numbered,
       0,
       {"(1 different)\n", "jokes that never come first: 0\n",
        "runs that start at a cut number: 15.790%\n", "likeliest joke first: 84.2100%",
        "bytes a terminal takes as control: 0\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("anech.txt", row.collection);
    const CollectResult outcome = run_collect(dir, {{"--check", "anech.txt"}});
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    for (const std::string& line : row.lines) {
      EXPECT_NE(outcome.out.find(line), std::string::npos) << line << outcome.out;
    }
    EXPECT_EQ(names_in(dir), std::set<std::string>{"anech.txt"});
  }
}

// A number in a joke's text catches the runs that jump before it.
TEST(CollectLayout, CheckCountsRunsThatStartInsideAJoke) {
  std::string numbered;
  for (std::size_t number = 1; numbered.size() < 2'600'000; ++number) {
    numbered += std::to_string(number) + ". joke of 1999. and on\r\nline\r\n\r\n";
  }
  TempDir dir;
  dir.write("anech.txt", numbered);
  const CollectResult outcome = run_collect(dir, {{"--check", "anech.txt"}});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("runs that start at a number inside a joke: 37.293%\n"),
            std::string::npos)
      << outcome.out;
}

TEST(CollectLayout, CheckTakesOneReadableCollection) {
  TempDir dir;
  const CollectResult missing = run_collect(dir, {{"--check", "nothing.txt"}});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("nothing.txt: No such file or directory"), std::string::npos)
      << missing.err;
  const CollectResult two = run_collect(dir, {{"--check", "a.txt", "b.txt"}});
  EXPECT_EQ(two.status, 2);
  EXPECT_NE(two.err.find("--check takes one collection"), std::string::npos) << two.err;
}

// Memory: a size no machine needs is refused before anything is made; what
// does not fit in memory ends with a message and status 1, not an abort;
// sixty MiB of tiny jokes fit in far less than a GiB.
TEST(CollectLayout, StaysWithinMemory) {
#ifdef JOKES_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limits here";
#else
  constexpr rlim_t GIB = rlim_t{1} << 30U;
  TempDir dir;
  dir.write("in.txt", "joke\n");
  const CollectResult huge =
      run_collect(dir, {.arguments = {"--size=4294967296", "in.txt"}, .address_space = GIB});
  EXPECT_EQ(huge.status, 2);
  EXPECT_NE(huge.err.find("--size takes a number of bytes, at most 64 MiB"), std::string::npos)
      << huge.err;
  const CollectResult tight = run_collect(
      dir, {.arguments = {"--size=67108864", "in.txt"}, .address_space = rlim_t{40} << 20U});
  EXPECT_EQ(tight.status, 1);
  EXPECT_NE(tight.err.find("out of memory"), std::string::npos) << tight.err;
  std::string tiny;
  for (std::size_t i = 0; i < (std::size_t{20} << 20U); ++i) {
    tiny += "a\n\n";
  }
  dir.write("tiny.txt", tiny);
  const CollectResult many =
      run_collect(dir, {.arguments = {"-q", "tiny.txt"}, .address_space = GIB});
  EXPECT_EQ(many.status, 0) << many.err;
  EXPECT_EQ(names_in(dir), (std::set<std::string>{"in.txt", "tiny.txt", "anech.txt"}));
#endif
}
