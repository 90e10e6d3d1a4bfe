#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/break_signal.h"
#include "platform/terminal_device.h"

// All regular screen output. It keeps its own cursor column, so that it can
// wrap at once after the last column as the text screen did, and turns each
// byte into what the terminal needs: CR, LF, BS and BEL act; every other byte
// is drawn as its code page 866 glyph, so no byte can reach the terminal as a
// control sequence.
//
// Bytes are held in a buffer and sent in few writes: when it fills, when
// sync() is called (before the run waits on a file) and on a break. The
// order of what shows is the order of the drawing all the same.
class ConsoleWriter {
 public:
  ConsoleWriter(TerminalDevice& device, BreakFlag& break_flag);

  void draw(const std::uint8_t* bytes, std::size_t length);
  void draw(std::uint8_t byte) { draw_byte(byte); }
  void draw_line_end();

  // Ends a write statement with the break check. When the break key was
  // pressed, clears it, drops typed keys, draws "^C" and a line end, and
  // returns true: the run is to end with status 255.
  bool end_statement();

  // Sends what is held to the device.
  void sync();

  int column() const { return column_; }

 private:
  static constexpr std::size_t BUFFER_SIZE = 8192;
  static constexpr std::size_t MAX_BYTE_OUTPUT = 4;  // the largest emit of one drawn byte

  void draw_byte(std::uint8_t byte);
  void draw_glyph(std::uint8_t byte);
  void emit(const char* bytes, std::size_t length);

  TerminalDevice& device_;
  BreakFlag& break_flag_;
  const bool screen_;
  const int width_;
  int column_;
  std::size_t used_ = 0;
  char buffer_[BUFFER_SIZE];
};
