#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/break_flag.h"
#include "platform/console_device.h"

// All regular screen output. It keeps its own cursor column, so that it can
// wrap at once after the last column as the text screen did, and turns each
// byte into what the terminal needs: CR, LF, BS and BEL act; every other byte
// is drawn as its code page 866 glyph, so no byte can reach the terminal as a
// control sequence. A stream gets text instead of screen moves: every line
// starts in the first column and ends with LF alone, no blank before it.
//
// The writer never asks a terminal where its cursor stands: an answer would
// have to be read from the keyboard's queue, where the user's typed keys
// wait. Unless the host says where the cursor starts (a console does), it
// does not know its column until its first CR, so on that first row
// the terminal wraps by itself, and the one place where that differs from an
// immediate wrap (a glyph in the last column followed by an acting byte) is
// settled by a space and a backspace.
//
// Bytes are held in a buffer and sent in few writes: when it fills, when
// sync() is called (before the run waits on a file) and on a break. The
// order of what shows is the order of the drawing all the same.
class ConsoleWriter {
 public:
  ConsoleWriter(ConsoleDevice& device, BreakFlag& break_flag);

  // Takes over the screen: text is drawn without blinking, in the colours in
  // effect at the cursor.
  void begin();

  void draw(const std::uint8_t* bytes, std::size_t length);
  void draw(std::uint8_t byte);
  void draw_line_end();

  // The break check that ends every write statement. When the break key was
  // pressed, sends what is held, clears it, drops typed keys, draws "^C"
  // (unless the terminal showed it itself) and a line end, and returns
  // true: the run is to end with status 255.
  bool draw_break_if_pressed() { return break_flag_.raised != 0 && draw_break(); }

  // Sends what is held to the device.
  void sync();
  // The run's last output: sends what is held, and ends a line that a CR
  // left waiting on a stream, so a failure report after it starts a line.
  void finish();

  // The cursor's column, or -1 while the writer does not know it.
  int column() const { return column_known_ ? column_ : -1; }

 private:
  static constexpr std::size_t BUFFER_SIZE = 8192;
  // The most one drawn byte adds: a settling space and backspace, then a
  // three-byte glyph and the three bytes of a wrap. (A stream never settles,
  // and its held CR's LF, a glyph and its wrap come to five.)
  static constexpr std::size_t MAX_BYTE_OUTPUT = 8;
  // A buffer this full takes no more bytes before it is sent.
  static constexpr std::size_t FULL_AT = BUFFER_SIZE - MAX_BYTE_OUTPUT + 1;

  void draw_acting(std::uint8_t byte);
  // A byte that is drawn on its own rather than in a run of glyphs: one that
  // acts, and on a stream a blank, which waits.
  bool ends_run(std::uint8_t byte) const;
  const std::uint8_t* draw_glyphs(const std::uint8_t* bytes, const std::uint8_t* end);
  std::size_t glyphs_that_fit(const std::uint8_t* bytes, const std::uint8_t* end) const;
  const std::uint8_t* copy_glyphs(const std::uint8_t* bytes, const std::uint8_t* last);
  void advance(int glyphs);
  void prepare(std::uint8_t byte);
  void draw_cr();
  void hold_cr();
  void ask_width_again();
  void start_text_line();
  void learn_width();
  void hold_blank();
  void release_blanks();
  void settle_late_wrap();
  void move_down();
  void move_back();
  void wrap();
  bool draw_break();
  void append(const char* bytes, std::size_t length);
  void append(char byte) { buffer_[used_++] = byte; }

  ConsoleDevice& device_;
  BreakFlag& break_flag_;
  const GlyphTable& glyphs_;
  const ConsoleKind kind_;
  int width_;
  // The width is asked again before the first byte drawn after each send.
  bool width_known_ = false;
  int column_;
  bool column_known_;
  // A glyph was the last thing drawn while the column is unknown: the
  // terminal may be holding a wrap after it.
  bool late_wrap_possible_ = false;
  // On a stream: a CR was drawn, and what follows decides what it does.
  bool cr_held_ = false;
  // On a stream: blanks drawn since the line's last other byte, not yet sent.
  int held_blanks_ = 0;
  std::size_t used_ = 0;
  // What draw() lets a byte fill the buffer to before prepare() runs: 0
  // while the width is to be asked or a CR is held, so the one test a byte
  // covers all three.
  std::size_t room_ = 0;
  char buffer_[BUFFER_SIZE];
};
