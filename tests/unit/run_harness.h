#pragma once

#include <string>
#include <vector>

#include "fake_clock.h"
#include "memory_console.h"
#include "memory_file_system.h"
#include "run_sequence.h"
#include "vterm_screen.h"

// One run over the doubles, its screen drawn by the terminal emulator.
struct DoubleRun {
  explicit DoubleRun(LocalTime moment, int rows = 26, int columns = 40)
      : clock(moment),
        console(ConsoleKind::ANSI_TERMINAL, columns),
        writer(console, flag),
        emulator(rows, columns),
        rows_(rows),
        columns_(columns) {
    files.add("log", "");
  }

  Stop run() {
    const Stop stop = finish_run(writer, run_sequence(files, clock, writer, flag));
    emulator.feed(console.sent);
    return stop;
  }

  // The screen's rows, the cursor's cell as CURSOR_MARK.
  std::vector<std::string> grid() const { return emulator.grid(); }

  // One row's text, without the trailing blanks.
  std::string row_text(std::size_t row) const { return text_of_row(emulator.rows().at(row)); }

  std::vector<std::string> expect_rows(const std::vector<std::string>& text) const {
    return screen_rows(text, rows_, columns_);
  }

  MemoryFileSystem files;
  FakeClock clock;
  MemoryConsole console;
  BreakFlag flag;
  ConsoleWriter writer;
  VtermScreen emulator;

 private:
  int rows_;
  int columns_;
};

inline const char* const TITLE_TEXT = " -= Анекдоты =-";
