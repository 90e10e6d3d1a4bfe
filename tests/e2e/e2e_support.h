#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "pty_run.h"
#include "vterm_screen.h"

inline const std::string TITLE_ROW = " -= Анекдоты =-";

// A folder ready for a run: an empty log and the given collection.
inline void prepare(const TempDir& dir, const std::string& collection) {
  dir.write("log", "");
  dir.write("anech.txt", collection);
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

#define REQUIRE_FAKETIME()                            \
  do {                                                \
    if (faketime_library().empty()) {                 \
      GTEST_SKIP() << "libfaketime is not installed"; \
    }                                                 \
  } while (false)
