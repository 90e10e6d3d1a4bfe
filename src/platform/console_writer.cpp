#include "platform/console_writer.h"

namespace {

constexpr std::uint8_t BEL = 7;
constexpr std::uint8_t BS = 8;
constexpr std::uint8_t LF = 10;
constexpr std::uint8_t CR = 13;

// Index: moves down one row in the same column and scrolls at the bottom,
// where a plain LF would also return to the first column under the
// terminal's output processing.
constexpr char SCREEN_LINE_DOWN[] =
    "\x1b"
    "D";
constexpr char SCREEN_NEXT_ROW[] =
    "\r\x1b"
    "D";
constexpr char STREAM_NEXT_ROW[] = "\r\n";
constexpr std::uint8_t BREAK_TEXT[] = {'^', 'C'};

}  // namespace

ConsoleWriter::ConsoleWriter(TerminalDevice& device, BreakFlag& break_flag)
    : device_(device),
      break_flag_(break_flag),
      screen_(device.is_screen()),
      width_(device.width() > 0 ? device.width() : 80) {}

void ConsoleWriter::draw(const std::uint8_t* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    draw_byte(bytes[i]);
  }
}

void ConsoleWriter::draw_line_end() {
  draw_byte(CR);
  draw_byte(LF);
}

// The writer learns where the cursor stands only when it first needs to, so
// that a terminal's answer to the cursor query has the most time to arrive.
void ConsoleWriter::make_room() {
  if (room_ == 0) {
    column_ = device_.start_column();
    room_ = BUFFER_SIZE;
    return;
  }
  sync();
}

void ConsoleWriter::draw_acting_byte(std::uint8_t byte) {
  switch (byte) {
    case CR:
      buffer_[used_++] = '\r';
      column_ = 0;
      break;
    case LF:
      if (screen_) {
        emit(SCREEN_LINE_DOWN, sizeof SCREEN_LINE_DOWN - 1);
      } else {
        buffer_[used_++] = '\n';
      }
      break;
    case BS:
      if (column_ > 0) {
        buffer_[used_++] = '\b';
        --column_;
      }
      break;
    default:  // BEL, the only one left
      buffer_[used_++] = static_cast<char>(BEL);
      break;
  }
}

// The wrap is immediate: the terminal's own deferred wrap never comes into
// play, because the cursor never rests in the last column.
void ConsoleWriter::wrap() {
  column_ = 0;
  if (used_ + MAX_BYTE_OUTPUT > BUFFER_SIZE) {
    sync();
  }
  if (screen_) {
    emit(SCREEN_NEXT_ROW, sizeof SCREEN_NEXT_ROW - 1);
  } else {
    emit(STREAM_NEXT_ROW, sizeof STREAM_NEXT_ROW - 1);
  }
}

void ConsoleWriter::emit(const char* bytes, std::size_t length) {
  std::memcpy(buffer_ + used_, bytes, length);
  used_ += length;
}

bool ConsoleWriter::take_break() {
  break_flag_.raised = 0;
  sync();
  device_.discard_input();
  draw(BREAK_TEXT, sizeof BREAK_TEXT);
  draw_line_end();
  sync();
  return true;
}

void ConsoleWriter::sync() {
  if (used_ > 0) {
    device_.send(buffer_, used_);
    used_ = 0;
  }
}
