#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/break_signal.h"
#include "platform/cp866_glyphs.h"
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
  bool end_statement() { return break_flag_.raised != 0 && take_break(); }

  // Sends what is held to the device.
  void sync();

  int column() const { return column_; }

 private:
  static constexpr std::size_t BUFFER_SIZE = 8192;
  // The most one drawn byte adds: a glyph is copied as its whole 4-byte
  // table entry, of which only the glyph's own bytes count.
  static constexpr std::size_t MAX_BYTE_OUTPUT = 4;

  // Every byte is drawn through here, so it stays in line: a table look-up
  // and one 4-byte copy for a glyph.
  void draw_byte(std::uint8_t byte) {
    if (used_ + MAX_BYTE_OUTPUT > room_) {
      make_room();
    }
    if (is_acting(byte)) {
      draw_acting_byte(byte);
      return;
    }
    const Glyph& glyph = CP866_GLYPHS[byte];
    std::memcpy(buffer_ + used_, &glyph, sizeof glyph);
    used_ += glyph.size;
    if (++column_ == width_) {
      wrap();
    }
  }
  void make_room();
  void draw_acting_byte(std::uint8_t byte);
  void wrap();
  bool take_break();
  void emit(const char* bytes, std::size_t length);

  // CR, LF, BS and BEL: the bytes that act instead of showing.
  static constexpr bool is_acting(std::uint8_t byte) {
    constexpr std::uint32_t ACTING = (1U << 7U) | (1U << 8U) | (1U << 10U) | (1U << 13U);
    return byte < 14 && ((ACTING >> byte) & 1U) != 0;
  }

  TerminalDevice& device_;
  BreakFlag& break_flag_;
  const bool screen_;
  const int width_;
  int column_ = 0;
  std::size_t used_ = 0;
  // 0 until the first byte is drawn, so that byte takes the path that learns
  // the start column; then the whole buffer.
  std::size_t room_ = 0;
  char buffer_[BUFFER_SIZE];
};
