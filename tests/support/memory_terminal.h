/*
 * A terminal double with a fixed screen flag, width and start column, which gathers all output in
 * one string and counts the calls.
 */
#pragma once

#include <functional>
#include <string>

#include "platform/terminal_device.h"

// Collects what the writer sends, and how often.
class MemoryTerminal final : public TerminalDevice {
 public:
  MemoryTerminal(bool screen, int width, int start_column)
      : screen_(screen), width_(width), start_column_(start_column) {}

  bool is_screen() const override { return screen_; }
  int width() const override { return width_; }
  int start_column() override {
    // Counted before the hook runs, so the hook sees this ask included.
    ++column_asks;
    if (on_column_ask) {
      on_column_ask();
    }
    return start_column_;
  }
  void send(const char* bytes, std::size_t length) override {
    // Appended by length, so NUL bytes stay; joins between sends are not kept.
    sent.append(bytes, length);
    ++sends;
  }
  void discard_input() override { ++discards; }

  std::string sent;
  int sends = 0;
  int discards = 0;
  int column_asks = 0;
  std::function<void()> on_column_ask;

 private:
  bool screen_;
  int width_;
  int start_column_;
};
