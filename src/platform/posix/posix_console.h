#pragma once

#include "platform/console_device.h"

// The controlling terminal (/dev/tty), whatever standard output is redirected
// to; without one, standard output as an 80-column stream. It is only ever
// written to: nothing is read from it, so every key the user types stays
// queued for the shell.
class PosixConsole final : public ConsoleDevice {
 public:
  // Opens the terminal, learns its kind from TERM and its description and its
  // character set from the locale, and turns echo off for the run.
  void open();

  ConsoleKind kind() const override { return kind_; }
  int width() const override;
  const GlyphTable& glyphs() const override { return *glyphs_; }
  void send(const char* bytes, std::size_t length) override;
  void discard_input() override;

 private:
  int fd_ = 1;
  ConsoleKind kind_ = ConsoleKind::STREAM;
  const GlyphTable* glyphs_ = &CP866_GLYPHS;
};
