// Arbitrary joke-file bytes and a clock through the whole run over the
// doubles. Whatever the file holds, the terminal gets only glyphs, CR, BS,
// BEL and the writer's own line move, and the cursor never leaves the row.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "fake_clock.h"
#include "memory_console.h"
#include "memory_file_system.h"
#include "platform/cp866_glyphs.h"
#include "run_sequence.h"

namespace {

// Times of day whose jump is short, so that small inputs are reached: the
// jump itself is tested elsewhere.
const LocalTime NEAR_TIMES[] = {at_time(0, 0, 0, 0), at_time(0, 44, 45, 79), at_time(0, 8, 59, 38),
                                at_time(0, 7, 59, 40)};
const std::size_t NEAR_OFFSETS[] = {0, 39, 78, 117};

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

const std::set<std::string>& glyphs() {
  static const std::set<std::string> all = [] {
    std::set<std::string> set;
    for (const Glyph& glyph : CP866_GLYPHS) {
      set.emplace(glyph.bytes, glyph.size);
    }
    return set;
  }();
  return all;
}

std::size_t utf8_length(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead & 0xE0U) == 0xC0 ? 2 : (lead & 0xF0U) == 0xE0 ? 3 : 0;
}

// Replays what reached the terminal and aborts on anything but the writer's
// own output. A terminal's column is unknown (-1) until the first CR; without
// escape sequences an LF starts the next line in its first column.
void check_output(std::string sent, ConsoleKind kind, int width, int final_column) {
  const bool ansi = kind == ConsoleKind::ANSI_TERMINAL;
  const std::string blink_off = "\x1b[25m";
  if (ansi) {
    require(sent.compare(0, blink_off.size(), blink_off) == 0);
    sent.erase(0, blink_off.size());
  }
  int column = kind == ConsoleKind::STREAM ? 0 : -1;
  for (std::size_t at = 0; at < sent.size();) {
    const auto byte = static_cast<unsigned char>(sent[at]);
    // The wrap follows the last column at once: CR first, or a stream's LF.
    require(column < width || byte == '\r' || (!ansi && byte == '\n'));
    if (byte == '\r') {
      column = 0;
      ++at;
    } else if (byte == '\b') {
      require(column != 0);
      column -= column > 0 ? 1 : 0;
      ++at;
    } else if (byte == '\a') {
      ++at;
    } else if (!ansi && byte == '\n') {
      column = 0;  // a plain terminal's LF, and a stream's, starts the next line
      ++at;
    } else if (byte == 0x1B) {
      require(ansi && at + 1 < sent.size() && sent[at + 1] == 'D');
      at += 2;
    } else {
      const std::size_t length = utf8_length(byte);
      require(length != 0 && at + length <= sent.size());
      require(glyphs().count(sent.substr(at, length)) == 1);
      column += column >= 0 ? 1 : 0;
      at += length;
    }
  }
  require(column < width && column == final_column);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) {
    return 0;
  }
  const std::size_t near = data[0] % 4;
  const int width = 1 + data[1] % 132;
  const ConsoleKind kinds[] = {ConsoleKind::ANSI_TERMINAL, ConsoleKind::PLAIN_TERMINAL,
                               ConsoleKind::STREAM};
  const ConsoleKind kind = kinds[data[2] % 3];
  MemoryFileSystem files;
  files.add("log", "");
  files.add("anech.txt", std::string(NEAR_OFFSETS[near], 'x') +
                             std::string(reinterpret_cast<const char*>(data + 4), size - 4));
  FakeClock clock(NEAR_TIMES[near]);
  MemoryConsole terminal(kind, width);
  BreakFlag flag;
  ConsoleWriter writer(terminal, flag);
  run_sequence(files, clock, writer, flag);
  writer.finish();
  check_output(terminal.sent, kind, width, writer.column());
  return 0;
}
