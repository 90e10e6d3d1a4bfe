// jokes-collect in the user's language: Russian in a Russian locale, from
// the catalog the build makes, and English in the C locale.

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "collect_run.h"
#include "e2e_support.h"
#include "programs_under_test.h"

namespace {

// A run in the locale named by LANG, the tool's catalogs taken from the
// build; LC_ALL and LANGUAGE cleared, as they would override LANG.
CollectResult collect_in(const TempDir& dir, const std::string& lang,
                         const std::vector<std::string>& arguments, bool unprivileged = false) {
  CollectOptions options{
      .arguments = arguments,
      .unprivileged = unprivileged,
      .preload = {LOCALE_DIR_SHIM},
      .environment = {"LANG=" + lang, "LC_ALL=", "LANGUAGE=", "LOCPATH=" + russian_locales("UTF-8"),
                      std::string("LOCALE_DIR=") + JOKES_LOCALE_DIR}};
#ifdef JOKES_SANITIZED
  options.environment.push_back(std::string("LSAN_OPTIONS=suppressions=") + GETTEXT_LEAKS);
#endif
  return run_collect(dir, options);
}

// Keeps the newline. Without one, npos + 1 wraps to 0 and the result is empty, as it is for empty
// text.
std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n') + 1);
}

// The text with each no-break space shown as '_'.
std::string shown(std::string text) {
  const std::string no_break = "\u00A0";
  for (std::size_t at = 0; (at = text.find(no_break, at)) != std::string::npos; ++at) {
    text.replace(at, no_break.size(), "_");
  }
  return text;
}

}  // namespace

TEST(Translation, HelpAndMessagesInTheLocalesLanguage) {
  ASSERT_FALSE(russian_locales("UTF-8").empty()) << "localedef could not make ru_RU.UTF-8";
  struct Row {
    const char* name;
    std::string lang;
    std::vector<std::string> arguments;
    std::string out_first_line;
    std::string err;
  };
  const Row rows[] = {
      {"help in Russian",
       "ru_RU.UTF-8",
       {"--help"},
       "Использование: jokes-collect [ПАРАМЕТР]... ФАЙЛ...\n",
       ""},
      {"help in English", "C", {"--help"}, "Usage: jokes-collect [OPTION]... FILE...\n", ""},
      {"check report in Russian",
       "ru_RU.UTF-8",
       {"--check", "in.txt"},
       "in.txt: 0 номеров анекдотов (разных анекдотов: 0)\n",
       ""},
      {"usage error in Russian",
       "ru_RU.UTF-8",
       {},
       "",
       "jokes-collect: не указан ни один входной файл\n"
       "Подробнее: «jokes-collect --help».\n"},
      {"usage error in English",
       "C",
       {},
       "",
       "jokes-collect: no input file given\n"
       "Try 'jokes-collect --help' for more information.\n"},
      {"a message with a name in it",
       "ru_RU.UTF-8",
       {"-o", "in.txt", "in.txt"},
       "",
       "jokes-collect: in.txt — ещё и входной файл;\nзапишите сборник в другой файл\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    const CollectResult outcome = collect_in(dir, row.lang, row.arguments);
    EXPECT_EQ(first_line(outcome.out), row.out_first_line);
    EXPECT_EQ(outcome.err, row.err);
  }
}

// Russian nouns take one form after 1 and 21, another after 2 to 4, a third
// after 5 to 20. No-break spaces (shown as '_') keep each count with its
// words, so that a summary too wide breaks between the counts.
TEST(Translation, CountsTakeTheRussianPluralForms) {
  ASSERT_FALSE(russian_locales("UTF-8").empty()) << "localedef could not make ru_RU.UTF-8";
  struct Row {
    int jokes;
    const char* size;  // enough for this many jokes and copies
    std::string summary;
  };
  const Row rows[] = {
      {1, "--size=26",
       "anech.txt: прочитано_2_анекдота, убран_1_повтор, записан_1_анекдот и_ещё_1_копия\n"},
      {2, "--size=52",
       "anech.txt: прочитано_3_анекдота, убран_1_повтор, записано_2_анекдота\n"
       "и_ещё_2_копии\n"},
      {5, "--size=145",
       "anech.txt: прочитано_6_анекдотов, убран_1_повтор, записано_5_анекдотов\n"
       "и_ещё_6_копий\n"},
      {21, "--size=1", "anech.txt: прочитано_22_анекдота, убран_1_повтор, записан_21_анекдот\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.jokes);
    TempDir dir;
    std::string jokes = "joke 1\n\n";  // and once more, a repeat
    for (int i = 1; i <= row.jokes; ++i) {
      jokes += "joke " + std::to_string(i) + "\n\n";
    }
    dir.write("in.txt", jokes);
    const CollectResult outcome = collect_in(dir, "ru_RU.UTF-8", {row.size, "in.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(shown(outcome.out), row.summary);
  }
}

// The figures of the check report take the locale's decimal sign: a comma in
// Russian, with a no-break space before the percent sign, and a point in the
// C locale.
TEST(Translation, FiguresTakeTheLocalesDecimalSign) {
  ASSERT_FALSE(russian_locales("UTF-8").empty()) << "localedef could not make ru_RU.UTF-8";
  struct Row {
    std::string lang;
    const char* written;  // every run of so small a collection ends with code 100
    const char* other;
  };
  const Row rows[] = {{"ru_RU.UTF-8", "100,000\u00A0%", "100.000"}, {"C", "100.000%", "100,000"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lang);
    TempDir dir;
    dir.write("in.txt", "joke\n");
    ASSERT_EQ(collect_in(dir, "C", {"--quiet", "-o", "anech.txt", "in.txt"}).status, 0);
    const CollectResult outcome = collect_in(dir, row.lang, {"--check", "anech.txt"});
    EXPECT_NE(outcome.out.find(row.written), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find(row.other), std::string::npos) << outcome.out;
  }
}

// Every message and help row within 80 columns in either language, file
// names as long as a user's may be among them: the size limits, a link, a
// folder without write access, the lost letters, a file that is no UTF-16.
TEST(Translation, EveryMessageFitsEightyColumns) {
  ASSERT_FALSE(russian_locales("UTF-8").empty()) << "localedef could not make ru_RU.UTF-8";
  const std::string name = "a-joke-file-with-a-name-as-long-as-some.txt";
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    bool unprivileged;
  };
  const Row rows[] = {
      {"help", {"--help"}, false},
      {"a file past the size limit", {"big-" + name}, false},
      {"inputs past it together", {name, "limit-" + name}, false},
      {"a link as the output", {"-o", "link-" + name, name}, false},
      {"the output an input", {"-o", name, name}, false},
      {"a folder without write access", {"-o", "shut/" + name, name}, true},
      {"letters lost to the set named", {"--from", "KOI8-R", "koi8-u-" + name}, false},
      {"no UTF-16", {"--from", "UTF-16LE", name}, false},
      {"a check of a missing file", {"--check", "missing-" + name}, false},
  };
  for (const char* lang : {"C", "ru_RU.UTF-8"}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(lang) + ": " + row.name);
      TempDir dir;
      dir.write(name, "Шутка\n");
      dir.write("big-" + name, "");
      dir.write("limit-" + name, "");
      ::truncate(dir.file("big-" + name).c_str(), off_t{65} << 20U);
      ::truncate(dir.file("limit-" + name).c_str(), off_t{64} << 20U);
      ::symlink(name.c_str(), dir.file("link-" + name).c_str());
      // "Їжак і єнот з'їли ґудзик." in KOI8-U
      dir.write("koi8-u-" + name,
                "\xB7\xD6\xC1\xCB \xA6 \xA4\xCE\xCF\xD4 \xDA'\xA7\xCC\xC9 "
                "\xAD\xD5\xC4\xDA\xC9\xCB.\n");
      if (row.unprivileged) {
        runnable_copy(dir, JOKES_COLLECT_PROGRAM);
        ::mkdir(dir.file("shut").c_str(), 0555);
      }
      const CollectResult outcome = collect_in(dir, lang, row.arguments, row.unprivileged);
      EXPECT_NE(outcome.out + outcome.err, "");
      expect_rows_fit_80_columns(outcome.out);
      expect_rows_fit_80_columns(outcome.err);
    }
  }
}
