#pragma once

#include <cstddef>

// Where the console writer's bytes go: the user's terminal, or, for a run
// without one, the standard output stream.
class TerminalDevice {
 public:
  virtual ~TerminalDevice() = default;

  // True for a terminal that takes cursor moves; false for a plain stream.
  virtual bool is_screen() const = 0;
  virtual int width() const = 0;
  // The cursor's column (0-based) when the run started. A terminal may have
  // to wait for its answer to where the cursor stands, so the writer asks
  // only when it draws its first byte.
  virtual int start_column() = 0;
  // Sends all of the bytes. The writer reports no errors, so neither does this.
  virtual void send(const char* bytes, std::size_t length) = 0;
  // Drops keys typed but not yet read.
  virtual void discard_input() = 0;
};
