/*
 * Wraps libvterm so that a test can feed it a program's bytes and read back the cells, cursor,
 * colours and bells that result. The constructor registers the object as the callbacks' user data;
 * feed then drives the emulator, and bells and replies come back through the static callbacks. The
 * queries ask the emulator for its present state, so they show whatever has been fed so far.
 */
#include "vterm_screen.h"

#include <vterm.h>

namespace {

// Picks the UTF-8 length by the code's range: U+0416 takes the two-byte branch and becomes D0 96.
void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

VtermScreen::VtermScreen(int rows, int columns, bool utf8)
    : vterm_(vterm_new(rows, columns)), rows_(rows), columns_(columns) {
  vterm_set_utf8(vterm_, utf8 ? 1 : 0);
  // The emulator keeps this address for its callbacks, so the object must not move while it lives.
  vterm_output_set_callback(vterm_, &VtermScreen::on_output, this);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm keeps a pointer to this table, not a copy, so the table has to outlive the screen.
  // Being static, it serves all the screens, and the user pointer tells them apart.
  static VTermScreenCallbacks callbacks{};
  callbacks.bell = &VtermScreen::on_bell;
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  // The screen belongs to the emulator and is freed with it.
  vterm_free(vterm_);
}

void VtermScreen::feed(const std::string& bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void VtermScreen::resize(int rows, int columns) {
  vterm_set_size(vterm_, rows, columns);
  rows_ = rows;
  columns_ = columns;
}

std::vector<std::string> VtermScreen::rows() const {
  // No cell has a negative position, so none is marked.
  return rows_marking(-1, -1);
}

std::vector<std::string> VtermScreen::grid() const {
  return rows_marking(cursor_row(), cursor_column());
}

std::vector<std::string> VtermScreen::rows_marking(int mark_row, int mark_column) const {
  std::vector<std::string> result;
  for (int row = 0; row < rows_; ++row) {
    std::string text;
    for (int column = 0; column < columns_; ++column) {
      if (row == mark_row && column == mark_column) {
        text += CURSOR_MARK;
        continue;
      }
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
      // A cell that holds no character reads as a blank. Only the first code of a cell is taken,
      // so combining marks do not show.
      append_utf8(text, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
    }
    result.push_back(text + "|");
  }
  return result;
}

int VtermScreen::cursor_row() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row;
}

int VtermScreen::cursor_column() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col;
}

bool VtermScreen::blinking(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell.attrs.blink != 0;
}

int VtermScreen::foreground(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  // A direct RGB colour has no palette index and gives -1 too.
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.fg)) {
    return -1;
  }
  return cell.fg.indexed.idx;
}

int VtermScreen::on_bell(void* user) {
  ++static_cast<VtermScreen*>(user)->bells_;
  return 1;
}

void VtermScreen::on_output(const char* bytes, std::size_t length, void* user) {
  auto* self = static_cast<VtermScreen*>(user);
  // Calling an empty std::function would throw, and a test need not set this one.
  if (self->on_reply) {
    self->on_reply(bytes, length);
  }
}

std::vector<std::string> screen_rows(const std::vector<std::string>& text, int rows, int columns) {
  std::vector<std::string> result;
  for (int row = 0; row < rows; ++row) {
    std::string line =
        row < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(row)] : "";
    // Pad by characters, not bytes: count UTF-8 lead bytes.
    int width = 0;
    for (unsigned char c : line) {
      width += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    // Compared before subtracting, as a negative difference would turn into a huge count. A line
    // wider than the screen stays whole.
    line.append(static_cast<std::size_t>(columns > width ? columns - width : 0), ' ');
    result.push_back(line + "|");
  }
  return result;
}

std::string text_of_row(const std::string& row) {
  // The last bar is the edge; a bar within the text stays.
  std::string text = row.substr(0, row.rfind('|'));
  // On a blank row nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
