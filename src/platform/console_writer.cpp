#include "platform/console_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/control_bytes.h"

namespace {

constexpr std::uint8_t BEL = 7;
constexpr std::uint8_t BS = 8;
constexpr int DEFAULT_WIDTH = 80;

// Select graphic rendition 25: not blinking. Nothing else is changed, so the
// colours in effect stay.
constexpr char BLINK_OFF[] = "\x1b[25m";
// Index: moves down one row in the same column and scrolls at the bottom,
// where a plain LF would also return to the first column under the
// terminal's output processing.
constexpr char LINE_DOWN[] =
    "\x1b"
    "D";
constexpr char NEXT_ROW[] =
    "\r\x1b"
    "D";
constexpr char TERMINAL_NEXT_ROW[] = "\r\n";
// The most a wrap adds.
constexpr std::size_t MAX_WRAP_OUTPUT = sizeof NEXT_ROW - 1;
// A terminal that holds a wrap after a glyph in its last column takes it on
// the space; otherwise the space falls in the empty cell after the glyph and
// the backspace undoes the move.
constexpr char SETTLE_WRAP[] = " \b";
constexpr std::uint8_t BREAK_TEXT[] = {'^', 'C'};

// CR, LF, BS and BEL move the cursor or beep; every other byte is a glyph.
bool acts(std::uint8_t byte) {
  switch (byte) {
    case CR:
    case LF:
    case BS:
    case BEL:
      return true;
    default:
      return false;
  }
}

bool is_blank(const Glyph& glyph) {
  return glyph.size == 1 && glyph.bytes[0] == ' ';
}

}  // namespace

ConsoleWriter::ConsoleWriter(ConsoleDevice& device, BreakFlag& break_flag)
    : device_(device),
      break_flag_(break_flag),
      glyphs_(device.glyphs()),
      kind_(device.kind()),
      width_(DEFAULT_WIDTH),
      column_(device.start_column() > 0 ? device.start_column() : 0),
      // A stream starts where nothing stands before it; a terminal's cursor
      // may stand anywhere, unless its host says where.
      column_known_(kind_ == ConsoleKind::STREAM || device.start_column() >= 0) {}

void ConsoleWriter::begin() {
  if (kind_ == ConsoleKind::ANSI_TERMINAL) {
    append(BLINK_OFF, sizeof BLINK_OFF - 1);
  }
  ask_width_again();
}

void ConsoleWriter::draw(const std::uint8_t* bytes, std::size_t length) {
  const std::uint8_t* const end = bytes + length;
  while (bytes != end) {
    if (ends_run(*bytes)) {
      draw_acting(*bytes);
      ++bytes;
    } else {
      bytes = draw_glyphs(bytes, end);
    }
  }
}

void ConsoleWriter::draw(std::uint8_t byte) {
  draw(&byte, 1);
}

void ConsoleWriter::draw_line_end() {
  draw(CR);
  draw(LF);
}

void ConsoleWriter::draw_acting(std::uint8_t byte) {
  if (used_ >= room_) {
    prepare(byte);
  }
  switch (byte) {
    case CR:
      draw_cr();
      break;
    case LF:
      settle_late_wrap();
      move_down();
      break;
    case BS:
      settle_late_wrap();
      release_blanks();
      move_back();
      break;
    case BEL:
      settle_late_wrap();
      release_blanks();
      append('\a');
      break;
    default:
      hold_blank();
      break;
  }
}

void ConsoleWriter::draw_cr() {
  if (kind_ == ConsoleKind::STREAM) {
    hold_cr();
    return;
  }
  settle_late_wrap();
  append('\r');
  column_ = 0;
  column_known_ = true;
}

// The rare work before a byte, which the one test in draw() lets through: a
// full buffer sent, the width asked again, a stream's held CR settled.
void ConsoleWriter::prepare(std::uint8_t byte) {
  if (used_ + MAX_BYTE_OUTPUT > BUFFER_SIZE) {
    sync();
  }
  if (!width_known_) {
    learn_width();
  }
  if (cr_held_ && byte != CR) {
    cr_held_ = false;
    if (byte != LF && column_ > 0) {
      start_text_line();
    }
  }
  room_ = FULL_AT;
}

// A stream gets the system's text: a line ends with LF alone. A CR waits
// for what follows it. Before an LF (CR LF, or the last line's CR CR LF) it
// adds nothing; before anything else it starts a new line, as it starts the
// row over on a screen, unless the line has only just begun.
void ConsoleWriter::hold_cr() {
  cr_held_ = true;
  room_ = 0;
}

void ConsoleWriter::ask_width_again() {
  width_known_ = false;
  room_ = 0;
}

void ConsoleWriter::start_text_line() {
  held_blanks_ = 0;
  append('\n');
  column_ = 0;
}

// Asked again once something is drawn after each send (a statement's flush,
// or the start of the drawing), since the terminal may have been resized
// while the run waited for the log or for the terminal itself (Ctrl-S): the
// device's answer costs one system call, and a run sends twice.
void ConsoleWriter::learn_width() {
  width_known_ = true;
  const int width = device_.width();
  if (width <= 0 || width == width_) {
    return;
  }
  width_ = width;
  // A narrower screen has moved the cursor back into it, or rewrapped its
  // row: where it stands is known again at the next CR.
  if (column_known_ && column_ >= width_) {
    column_known_ = false;
  }
}

// Glyphs are drawn a run at a time, up to the next byte that acts, the
// wrap, or as many as the buffer has room for: one table look-up and one
// copy a byte, and the column counted once a run.
const std::uint8_t* ConsoleWriter::draw_glyphs(const std::uint8_t* bytes, const std::uint8_t* end) {
  do {
    if (used_ >= room_) {
      prepare(*bytes);
    }
    release_blanks();
    const std::uint8_t* const next = copy_glyphs(bytes, bytes + glyphs_that_fit(bytes, end));
    advance(static_cast<int>(next - bytes));
    bytes = next;
  } while (bytes != end && !ends_run(*bytes));
  return bytes;
}

std::size_t ConsoleWriter::glyphs_that_fit(const std::uint8_t* bytes,
                                           const std::uint8_t* end) const {
  std::size_t fit = (BUFFER_SIZE - used_ - MAX_WRAP_OUTPUT) / sizeof(Glyph::bytes);
  if (column_known_) {
    fit = std::min(fit, static_cast<std::size_t>(width_ - column_));
  }
  return std::min(fit, static_cast<std::size_t>(end - bytes));
}

// The whole of a glyph's bytes is copied, whatever its size: glyphs_that_fit()
// leaves room for that.
const std::uint8_t* ConsoleWriter::copy_glyphs(const std::uint8_t* bytes,
                                               const std::uint8_t* last) {
  const Glyph* const glyphs = glyphs_;
  const bool blanks_wait = kind_ == ConsoleKind::STREAM;
  char* out = buffer_ + used_;
  for (; bytes != last && !acts(*bytes) && !(blanks_wait && is_blank(glyphs[*bytes])); ++bytes) {
    const Glyph& glyph = glyphs[*bytes];
    std::memcpy(out, glyph.bytes, sizeof glyph.bytes);
    out += glyph.size;
  }
  used_ = static_cast<std::size_t>(out - buffer_);
  return bytes;
}

void ConsoleWriter::advance(int glyphs) {
  // A terminal may hold the wrap after its last column whether or not it
  // takes ANSI sequences (an emulator with TERM=dumb or vt52 does): a space
  // and a backspace settle it on either, and where the wrap came at once
  // they only step over an empty cell.
  if (!column_known_) {
    late_wrap_possible_ =
        kind_ == ConsoleKind::ANSI_TERMINAL || kind_ == ConsoleKind::PLAIN_TERMINAL;
    return;
  }
  column_ += glyphs;
  if (column_ == width_) {
    wrap();
  }
}

bool ConsoleWriter::ends_run(std::uint8_t byte) const {
  return acts(byte) || (kind_ == ConsoleKind::STREAM && is_blank(glyphs_[byte]));
}

// Text gets no blanks at a line's end (collections pad their rows, and a
// row of blanks is an empty line): a stream's blanks wait until something
// other than a line end follows them.
void ConsoleWriter::hold_blank() {
  ++held_blanks_;
  if (++column_ == width_) {
    wrap();
  }
}

void ConsoleWriter::release_blanks() {
  for (; held_blanks_ > 0; --held_blanks_) {
    if (used_ + MAX_BYTE_OUTPUT >= BUFFER_SIZE) {
      sync();
    }
    append(' ');
  }
}

void ConsoleWriter::settle_late_wrap() {
  if (late_wrap_possible_) {
    append(SETTLE_WRAP, sizeof SETTLE_WRAP - 1);
    late_wrap_possible_ = false;
  }
}

void ConsoleWriter::move_down() {
  if (kind_ == ConsoleKind::ANSI_TERMINAL) {
    append(LINE_DOWN, sizeof LINE_DOWN - 1);
    return;
  }
  if (kind_ == ConsoleKind::STREAM) {
    start_text_line();
    return;
  }
  append('\n');
  // Only a console keeps the column at an LF: on a plain terminal, as on a
  // stream, a new line starts in the first.
  if (kind_ != ConsoleKind::WINDOWS_CONSOLE) {
    column_ = 0;
    column_known_ = true;
  }
}

void ConsoleWriter::move_back() {
  // In the first column a backspace does nothing, on the text screen and on
  // a terminal alike; so it can be sent even where the column is unknown.
  if (!column_known_) {
    append('\b');
  } else if (column_ > 0) {
    append('\b');
    --column_;
  }
}

// The wrap is immediate: the terminal's own deferred wrap never comes into
// play, because the cursor never rests in the last column.
void ConsoleWriter::wrap() {
  if (kind_ == ConsoleKind::STREAM) {
    start_text_line();
    return;
  }
  column_ = 0;
  if (kind_ == ConsoleKind::ANSI_TERMINAL) {
    append(NEXT_ROW, sizeof NEXT_ROW - 1);
  } else {
    append(TERMINAL_NEXT_ROW, sizeof TERMINAL_NEXT_ROW - 1);
  }
}

void ConsoleWriter::append(const char* bytes, std::size_t length) {
  std::memcpy(buffer_ + used_, bytes, length);
  used_ += length;
}

bool ConsoleWriter::draw_break() {
  // What is held is sent before the flag is taken back, so that a press
  // that comes while it is sent is taken by this same "^C".
  sync();
  const bool shown = break_flag_.shown != 0;
  break_flag_.raised = 0;
  break_flag_.shown = 0;
  device_.discard_input();
  if (!shown) {
    draw(BREAK_TEXT, sizeof BREAK_TEXT);
  }
  draw_line_end();
  sync();
  return true;
}

void ConsoleWriter::sync() {
  if (used_ > 0) {
    device_.send(buffer_, used_);
    used_ = 0;
    ask_width_again();
  }
}

void ConsoleWriter::finish() {
  if (cr_held_ && column_ > 0) {
    start_text_line();
    cr_held_ = false;
  }
  // What follows the run's output (a failure report) is not a line end.
  release_blanks();
  sync();
}
