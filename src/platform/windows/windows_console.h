#pragma once

#include <cstddef>

#include "platform/console_device.h"

// The console the run was started in (CONOUT$), whatever standard output is
// redirected to; without one, standard output as an 80-column stream. The
// console says where its cursor stands and how wide it is, so nothing is
// ever read from it. Glyphs reach it as UTF-16, whatever its code page; CR,
// LF, BS and BEL become moves of its cursor and its own bell.
class WindowsConsole final : public ConsoleDevice {
 public:
  WindowsConsole() = default;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;
  ~WindowsConsole() = default;

  // Opens the console, learns its width and the cursor's column, and hands
  // it to the process's lifetime for the run: blinking off, no wrap of its
  // own.
  void open();

  ConsoleKind kind() const override { return kind_; }
  int width() const override { return width_; }
  int start_column() const override { return start_column_; }
  const GlyphTable& glyphs() const override { return CP866_GLYPHS; }
  void send(const char* bytes, std::size_t length) override;
  void discard_input() override;

 private:
  // Glyphs, UTF-8 from the writer, drawn at the cursor.
  void draw_text(const char* utf8, std::size_t length);
  // CR, LF, BS or BEL.
  void act(char acting_byte);
  void move_down();

  static constexpr std::size_t TEXT_CHUNK = 4096;

  void* console_ = nullptr;  // the console's HANDLE, nullptr without one
  ConsoleKind kind_ = ConsoleKind::STREAM;
  int width_ = 0;
  int start_column_ = -1;
  wchar_t wide_[TEXT_CHUNK];
};
