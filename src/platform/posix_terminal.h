#pragma once

#include "platform/terminal_device.h"

#include <ctime>

struct termios;

// The controlling terminal (/dev/tty), whatever standard output is redirected
// to; without one, standard output as an 80-column stream.
class PosixTerminal final : public TerminalDevice {
 public:
  // Opens the terminal, learns its width and asks where the cursor stands;
  // start_column() takes the answer. Echo stays off for the run, so that
  // typed keys (the break key's own "^C" above all) do not draw on the
  // screen; end_process() puts it back.
  void take_over();

  bool is_screen() const override { return screen_; }
  int width() const override { return width_; }
  // Waits, on its first call, for the terminal's answer to the cursor query
  // (80 ms from the query at most).
  int start_column() override;
  void send(const char* bytes, std::size_t length) override;
  void discard_input() override;

 private:
  void ask_cursor_column(const termios& settings);

  int fd_ = 1;
  bool screen_ = false;
  int width_ = 80;
  int start_column_ = 0;
  timespec query_sent_{};
  bool awaiting_answer_ = false;
};
