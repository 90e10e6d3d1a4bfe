#include "excerpt/excerpt.h"

#include <algorithm>

#include "byte_string.h"
#include "excerpt/excerpt_rows.h"
#include "excerpt/joke_reader.h"
#include "excerpt/joke_start.h"
#include "excerpt/jump_offset.h"
#include "platform/control_bytes.h"

namespace {

constexpr std::uint8_t ELLIPSIS[] = {'.', '.', '.'};

// A file operation's check: its failure, or the break key pressed while it
// ran, which stays pending: the run's end draws "^C" for it.
Stop check_file(FailureCode failure, CheckLocation location, const BreakFlag& break_flag) {
  if (failure == FAILURE_NONE && break_flag.raised != 0) {
    return Stop{FAILURE_BREAK};
  }
  return check_io(failure, location);
}

// How many bytes the CR at `at` ends its line with: the CR and the LF after
// it together, so that the break is never answered between the two, where
// "^C" would be drawn over the row's own text.
std::size_t line_end_size(std::span<const std::uint8_t> bytes, std::size_t at) {
  return at + 1 < bytes.size() && bytes[at + 1] == LF ? 2 : 1;
}

// Draws bytes of the excerpt, a TAB as a space, a run at a time straight
// from the reader's buffer, the break tested after each line end or TAB as
// after each byte: nothing reaches the screen in between but what one row
// holds, and "^C" stands after text or on a row of its own. A CR that ends
// the bytes waits for the next line end, since an LF may follow it.
Stop draw_text(std::span<const std::uint8_t> bytes, ConsoleWriter& writer) {
  while (!bytes.empty()) {
    const auto mark = std::find_if(bytes.begin(), bytes.end(),
                                   [](std::uint8_t byte) { return byte == CR || byte == TAB; });
    std::size_t drawn = static_cast<std::size_t>(mark - bytes.begin());
    writer.draw(bytes.data(), drawn);
    bool cr_waits = false;
    if (mark != bytes.end() && *mark == TAB) {
      writer.draw(std::uint8_t{' '});
      ++drawn;
    } else if (mark != bytes.end()) {
      const std::size_t end = line_end_size(bytes, drawn);
      writer.draw(bytes.data() + drawn, end);
      drawn += end;
      cr_waits = end == 1 && drawn == bytes.size();
    }
    if (!cr_waits) {
      if (Stop stop = check_break_key(writer)) {
        return stop;
      }
    }
    bytes = bytes.subspan(drawn);
  }
  return Stop{};
}

// Every byte read is drawn, the CR that ends the excerpt included; the LF
// after that CR is never taken.
Stop draw_lines(JokeReader& reader, ConsoleWriter& writer) {
  std::int16_t lines = 0;
  while (lines < EXCERPT_CR_LIMIT) {
    if (reader.must_read()) {
      writer.sync();
    }
    std::span<const std::uint8_t> bytes;
    if (Stop stop = check_io(reader.peek(bytes), CheckLocation::JOKE_TEXT_READ)) {
      return stop;
    }
    bytes = bytes.first(excerpt_bytes(bytes, lines));
    if (Stop stop = draw_text(bytes, writer)) {
      return stop;
    }
    reader.skip(bytes.size());
  }
  return Stop{};
}

Stop draw_excerpt(JokeReader& reader, ConsoleWriter& writer) {
  ByteString number;
  if (Stop stop = find_joke_start(reader, number)) {
    return stop;
  }
  writer.draw(number.data(), number.size());
  if (Stop stop = check_break_key(writer)) {
    return stop;
  }
  if (Stop stop = draw_lines(reader, writer)) {
    return stop;
  }
  writer.draw_line_end();
  if (Stop stop = check_break_key(writer)) {
    return stop;
  }
  writer.draw(ELLIPSIS, sizeof ELLIPSIS);
  return check_break_key(writer);
}

}  // namespace

Stop show_excerpt(FileSystem& files, Clock& clock, ConsoleWriter& writer,
                  const BreakFlag& break_flag) {
  std::uint32_t seed = seed_from_clock(clock.now());
  // What is drawn shows before the file may make the run wait.
  writer.sync();
  FileHandle file = -1;
  if (Stop stop = check_file(files.open_existing(JOKE_FILE_NAME, OpenMode::READ_WRITE, file),
                             CheckLocation::JOKE_OPEN, break_flag)) {
    return stop;
  }
  const std::uint32_t offset = pick_offset(seed);
  JokeReader reader(files, file, break_flag);
  reader.seek(offset);
  if (Stop stop = draw_excerpt(reader, writer)) {
    return stop;
  }
  return check_file(files.close(file), CheckLocation::JOKE_CLOSE, break_flag);
}
