#pragma once

#include <functional>
#include <string>
#include <vector>

struct VTerm;
struct VTermScreen;

// The cursor's cell in grid(): U+25AE, a glyph outside code page 866, so no
// byte of a collection can draw it.
inline constexpr const char* CURSOR_MARK = "▮";

// A terminal emulator that the tests draw on: it is the oracle for what the
// user's screen shows after the program's bytes, cell by cell.
class VtermScreen {
 public:
  // utf8 false: a terminal that takes 8-bit bytes, 0x80 to 0x9F as controls.
  VtermScreen(int rows, int columns, bool utf8 = true);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(const std::string& bytes);
  void resize(int rows, int columns);

  // Each row's text with a "|" after the last column, so trailing blanks show.
  std::vector<std::string> rows() const;
  // rows() with the cell under the cursor shown as CURSOR_MARK, whatever it
  // holds: one grid says both what is drawn and where the cursor stands.
  std::vector<std::string> grid() const;
  int cursor_row() const;
  int cursor_column() const;
  int bells() const { return bells_; }
  // How one cell is drawn: blinking, and its foreground's palette index (-1
  // for the default colour).
  bool blinking(int row, int column) const;
  int foreground(int row, int column) const;

  // What the terminal answers goes here, were anything it draws a question
  // (the harness writes it back, as a real terminal's answer would come).
  std::function<void(const char*, std::size_t)> on_reply;

 private:
  // Each row's text, the cell at (mark_row, mark_column) as CURSOR_MARK.
  std::vector<std::string> rows_marking(int mark_row, int mark_column) const;
  static int on_bell(void* user);
  static void on_output(const char* bytes, std::size_t length, void* user);

  VTerm* vterm_;
  VTermScreen* screen_;
  int rows_;
  int columns_;
  int bells_ = 0;
};

// A row of rows() as its text alone: without the "|" and the trailing blanks.
std::string text_of_row(const std::string& row);

// rows() of a screen whose rows are all blank but for the given text.
std::vector<std::string> screen_rows(const std::vector<std::string>& text, int rows, int columns);
