/*
 * Plays a console whose kind, width, start column and glyphs the test sets, and records output and
 * input discards in public fields for the test to examine.
 */
#pragma once

#include <string>

#include "platform/console_device.h"

// Collects what the writer sends, and how often.
class MemoryConsole final : public ConsoleDevice {
 public:
  // The glyph table is kept by reference, so it must outlive the console.
  MemoryConsole(ConsoleKind kind, int width, const GlyphTable& glyphs = CP866_GLYPHS)
      : kind_(kind), width_(width), glyphs_(glyphs) {}

  ConsoleKind kind() const override { return kind_; }
  int width() const override { return width_; }
  int start_column() const override { return first_column; }
  const GlyphTable& glyphs() const override { return glyphs_; }
  void send(const char* bytes, std::size_t length) override {
    sent.append(bytes, length);
    ++sends;
  }
  void discard_input() override { ++discards; }
  // Later calls of width() give the new value.
  void resize(int width) { width_ = width; }

  int first_column = -1;  // where the host says the cursor starts; -1: unknown
  std::string sent;
  int sends = 0;
  int discards = 0;

 private:
  ConsoleKind kind_;
  int width_;
  const GlyphTable& glyphs_;
};
