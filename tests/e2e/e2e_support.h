#pragma once

#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "pty_run.h"
#include "vterm_screen.h"

inline const std::string TITLE_ROW = " -= Анекдоты =-";

// The usual clock: midnight seeds 0, which jumps to offset 0.
inline const std::string MIDNIGHT = "2026-12-18 00:00:00.00";
// Jumps to 1,988,805.
inline const std::string AFTERNOON = "2026-12-18 12:34:56.78";

// The letters a to z for number: a different word for each joke of a
// generated collection.
inline std::string word_for(std::size_t number) {
  std::string word;
  do {
    word += static_cast<char>('a' + number % 26);
    number /= 26;
  } while (number > 0);
  return word;
}

// A folder ready for a run: an empty log and the given collection.
inline void prepare(const TempDir& dir, const std::string& collection) {
  dir.write("log", "");
  dir.write("anech.txt", collection);
}

// The usual run: dir prepared with the collection, the clock at midnight
// unless the options name another time.
inline RunResult prepare_and_run(const TempDir& dir, const std::string& collection,
                                 RunOptions options = {}) {
  prepare(dir, collection);
  if (options.environment.fake_time.empty()) {
    options.environment.fake_time = MIDNIGHT;
  }
  return run_jokes(dir, options);
}

// The realistic collection every screen test draws from, made once.
inline const std::string& demo() {
  static const std::string collection = demo_collection(2'540'000);
  return collection;
}

inline std::vector<std::string> rows_of(const std::vector<std::string>& text, int rows = 25,
                                        int columns = 80) {
  return screen_rows(text, rows, columns);
}

// Every row of text within 80 columns on a terminal, a character a column.
inline void expect_rows_fit_80_columns(const std::string& text) {
  std::size_t start = 0;
  for (std::size_t end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string row = text.substr(start, end - start);
    const auto columns = std::count_if(row.begin(), row.end(), [](char byte) {
      return (static_cast<unsigned char>(byte) & 0xC0U) != 0x80U;
    });
    EXPECT_LE(columns, 80) << row;
  }
}

#define REQUIRE_FAKETIME()                            \
  do {                                                \
    if (faketime_library().empty()) {                 \
      GTEST_SKIP() << "libfaketime is not installed"; \
    }                                                 \
  } while (false)
