#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/collection_builder.h"
#include "collection/cp866_encoder.h"
#include "collection/joke_splitter.h"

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
      {"CR LF input", "a\r\nb\r\n\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"nothing but separators", "%\n%\n", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(split_jokes(row.text), row.jokes);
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
      {"yo and box drawing", "ёЁ╬", "\xF1\xF0\xCE", 0},
      {"typographic punctuation", "«а» — б…", "\"\xA0\" - \xA1...", 0},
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
