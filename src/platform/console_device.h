#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/cp866_glyphs.h"

// What the console writer draws on.
enum class ConsoleKind : std::uint8_t {
  // A terminal that takes ANSI control sequences: the writer moves the
  // cursor itself.
  ANSI_TERMINAL,
  // A terminal that takes none (an editor's shell buffer, say): only its own
  // line end moves the cursor down, and an LF starts the next line in the
  // first column (the terminal's output processing makes it CR LF, and an
  // editor's buffer starts a line there).
  PLAIN_TERMINAL,
  // Not a terminal (a pipe or a file): the system's text, 80 columns from
  // the first, every line ended by LF alone.
  STREAM,
  // A console that the host draws on through calls of its own: its device
  // knows where the cursor starts and carries out CR, LF (down one row, the
  // column kept), BS and BEL itself, so the writer passes them on as they
  // are, as to a plain terminal, and wraps after the last column itself.
  WINDOWS_CONSOLE,
};

// Where the console writer's bytes go: the user's terminal, or, for a run
// without one, the standard output stream.
class ConsoleDevice {
 public:
  virtual ConsoleKind kind() const = 0;
  // Columns of the screen as it is now (the writer asks again after each
  // send); 0 when it is not known.
  virtual int width() const = 0;
  // The cursor's column when the run starts, where the host says it without
  // being asked through the keyboard's queue; -1 when it is not known.
  virtual int start_column() const { return -1; }
  // How each code page 866 byte is drawn in the host's character set.
  virtual const GlyphTable& glyphs() const = 0;
  // Sends all of the bytes. The writer reports no errors, so neither does this.
  // A send that waits for the terminal (stopped by Ctrl-S, or its reader
  // gone still) goes on through the break key, which the writer's check
  // then takes; where the break key interrupts a blocked call (POSIX), a
  // second press while it still waits ends the process inside it with
  // status 255.
  virtual void send(const char* bytes, std::size_t length) = 0;
  // Drops keys typed but not yet read.
  virtual void discard_input() = 0;

 protected:
  // Not virtual: nothing is destroyed through the interface (each one is an
  // object of main() or of a test), and a virtual destructor's deleting form
  // would bring the C++ runtime's operator delete into the program.
  ~ConsoleDevice() = default;
};
