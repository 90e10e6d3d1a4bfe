#include "platform/windows/windows_console.h"

#include <windows.h>

#include "platform/process_lifetime.h"

namespace {

bool is_acting(char c) {
  return c == '\r' || c == '\n' || c == '\b' || c == '\a';
}

// Not inside a UTF-8 sequence: a glyph is never cut in two.
bool starts_character(char c) {
  return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
}

}  // namespace

void WindowsConsole::open() {
  HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) {
    return;  // no console: standard output, 80 columns
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) {
    CloseHandle(console);
    return;
  }
  console_ = console;
  kind_ = ConsoleKind::WINDOWS_CONSOLE;
  width_ = info.dwSize.X;
  start_column_ = info.dwCursorPosition.X;
  set_up_terminal(console);
}

void WindowsConsole::send(const char* bytes, std::size_t length) {
  if (kind_ == ConsoleKind::STREAM) {
    write_standard_output(bytes, length);
    return;
  }
  std::size_t start = 0;
  for (std::size_t i = 0; i <= length; ++i) {
    if (i == length || is_acting(bytes[i])) {
      draw_text(bytes + start, i - start);
      if (i < length) {
        act(bytes[i]);
      }
      start = i + 1;
    }
  }
}

void WindowsConsole::draw_text(const char* utf8, std::size_t length) {
  while (length > 0) {
    std::size_t chunk = length < TEXT_CHUNK ? length : TEXT_CHUNK;
    while (chunk < length && !starts_character(utf8[chunk])) {
      --chunk;
    }
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8, static_cast<int>(chunk), wide_,
                                          static_cast<int>(TEXT_CHUNK));
    DWORD written = 0;
    WriteConsoleW(console_, wide_, static_cast<DWORD>(count), &written, nullptr);
    utf8 += chunk;
    length -= chunk;
  }
}

void WindowsConsole::act(char acting_byte) {
  if (acting_byte == '\a') {
    DWORD written = 0;
    WriteConsoleW(console_, L"\a", 1, &written, nullptr);  // the console's own bell
    return;
  }
  if (acting_byte == '\n') {
    move_down();
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console_, &info)) {
    return;
  }
  COORD cursor = info.dwCursorPosition;
  if (acting_byte == '\r') {
    cursor.X = 0;
  } else if (cursor.X > 0) {
    --cursor.X;  // BS: nothing is erased
  }
  SetConsoleCursorPosition(console_, cursor);
}

// Down one row in the same column. On the buffer's last row everything moves
// up one row instead, and the new last row is blank in the run's colours.
void WindowsConsole::move_down() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console_, &info)) {
    return;
  }
  COORD cursor = info.dwCursorPosition;
  if (cursor.Y + 1 < info.dwSize.Y) {
    ++cursor.Y;
    // The window follows the cursor where the buffer is taller than it.
    SetConsoleCursorPosition(console_, cursor);
    return;
  }
  const SMALL_RECT below_top{0, 1, static_cast<SHORT>(info.dwSize.X - 1),
                             static_cast<SHORT>(info.dwSize.Y - 1)};
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = info.wAttributes;
  ScrollConsoleScreenBufferW(console_, &below_top, nullptr, COORD{0, 0}, &blank);
}

void WindowsConsole::discard_input() {
  if (kind_ == ConsoleKind::STREAM) {
    return;
  }
  HANDLE input =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (input != INVALID_HANDLE_VALUE) {
    FlushConsoleInputBuffer(input);
    CloseHandle(input);
  }
}
