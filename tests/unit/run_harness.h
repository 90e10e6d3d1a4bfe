#pragma once

#include <string>
#include <vector>

#include "fake_clock.h"
#include "memory_file_system.h"
#include "memory_terminal.h"
#include "run_sequence.h"
#include "vterm_screen.h"

// One run over the doubles, its screen drawn by the terminal oracle.
struct DoubleRun {
  explicit DoubleRun(LocalTime moment, int rows = 26, int columns = 40, int start_column = 0)
      : clock(moment),
        terminal(true, columns, start_column),
        screen(terminal, flag),
        view(rows, columns),
        start_column_(start_column),
        rows_(rows),
        columns_(columns) {
    files.add("log", "");
  }

  Stop run() {
    RunSeams seams{files, clock, screen};
    const Stop stop = run_sequence(seams);
    screen.sync();
    view.feed(std::string(static_cast<std::size_t>(start_column_), ' ') + terminal.sent);
    return stop;
  }

  std::vector<std::string> expect_rows(const std::vector<std::string>& text) const {
    return screen_rows(text, rows_, columns_);
  }

  MemoryFileSystem files;
  FakeClock clock;
  MemoryTerminal terminal;
  BreakFlag flag;
  ConsoleWriter screen;
  VtermScreen view;

 private:
  int start_column_;
  int rows_;
  int columns_;
};

inline const char* const TITLE_TEXT = " -= Анекдоты =-";
