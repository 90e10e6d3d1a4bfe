#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "pty_run.h"

// The Wine prefix and its server are made once for the whole suite by
// scripts/windows-test.sh, named by WINEPREFIX.

// wine64 with the suite's prefix, in the harness's bare environment.
inline std::vector<std::string> under_wine() {
  const char* prefix = std::getenv("WINEPREFIX");
  return {"/usr/bin/env", std::string("WINEPREFIX=") + (prefix != nullptr ? prefix : ""),
          "WINEDEBUG=-all", "/usr/lib/wine/wine64"};
}

inline RunOptions wine_run(const std::string& fake_time) {
  // Wine's console turns its text into the locale's character set.
  return {.environment = {.fake_time = fake_time, .locale = "C.UTF-8"},
          .launcher = {.wrapper = under_wine()}};
}
