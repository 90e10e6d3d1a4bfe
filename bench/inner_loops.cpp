// Micro-benchmarks of the two loops a run spends its own time in: the search
// for the next joke number and the writer's byte translation.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "byte_string.h"
#include "excerpt/joke_reader.h"
#include "excerpt/joke_start.h"
#include "platform/console_writer.h"

namespace {

// A terminal that takes everything and keeps nothing.
class NullTerminal final : public TerminalDevice {
 public:
  ConsoleKind kind() const override { return ConsoleKind::screen; }
  int width() const override { return 80; }
  const GlyphTable& glyphs() const override { return CP866_GLYPHS; }
  void send(const char* /*bytes*/, std::size_t length) override {
    benchmark::DoNotOptimize(length);
  }
  void discard_input() override {}
};

// One file held in memory, read from its start after every seek.
class BufferFileSystem final : public FileSystem {
 public:
  explicit BufferFileSystem(std::string bytes) : bytes_(std::move(bytes)) {}
  FailureCode open_existing(const char*, OpenMode, FileHandle& handle) override {
    handle = 3;
    return FAILURE_NONE;
  }
  FailureCode lock_exclusive(FileHandle) override { return FAILURE_NONE; }
  FailureCode size(FileHandle, std::uint64_t& bytes) override {
    bytes = bytes_.size();
    return FAILURE_NONE;
  }
  FailureCode read_at(FileHandle, std::uint64_t offset, std::uint8_t* buffer, std::size_t length,
                      std::size_t& got) override {
    got = offset < bytes_.size() ? std::min<std::size_t>(length, bytes_.size() - offset) : 0;
    std::memcpy(buffer, bytes_.data() + offset, got);
    return FAILURE_NONE;
  }
  FailureCode read(FileHandle, std::uint8_t* buffer, std::size_t length,
                   std::size_t& got) override {
    return read_at(3, 0, buffer, length, got);
  }
  FailureCode write(FileHandle, const std::uint8_t*, std::size_t, std::size_t& written) override {
    written = 0;
    return FAILURE_NONE;
  }
  FailureCode cut(FileHandle, std::uint64_t) override { return FAILURE_NONE; }
  FailureCode close(FileHandle) override { return FAILURE_NONE; }

 private:
  std::string bytes_;
};

// The search passes over this much text with digits that do not start a
// joke before it finds "12345.".
void joke_number_search(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) {
    text += "\x8f\xe0\xa8\xa2\xa5\xe2 1997 \xa3\xae\xa4 42\r\n";
  }
  text = "x" + text + "12345. joke";
  BufferFileSystem files(text);
  BreakFlag flag;
  for (auto _ : state) {
    JokeReader reader(files, 3, flag);
    reader.seek(1);
    ByteString number;
    benchmark::DoNotOptimize(find_joke_start(reader, number));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(joke_number_search)->Arg(256)->Arg(4096);

// Code page 866 text with line ends, drawn a byte per statement as the
// excerpt draws it.
void writer_translation(benchmark::State& state) {
  std::string text;
  for (int i = 0; text.size() < 4096; ++i) {
    text += static_cast<char>(i % 5 == 0 ? ' ' : 0x80 + i % 48);
    if (i % 70 == 69) {
      text += "\r\n";
    }
  }
  NullTerminal terminal;
  BreakFlag flag;
  ConsoleWriter screen(terminal, flag);
  screen.draw('\r');
  for (auto _ : state) {
    for (const char byte : text) {
      screen.draw(static_cast<std::uint8_t>(byte));
      benchmark::DoNotOptimize(screen.take_pending_break());
    }
    screen.sync();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(writer_translation);

}  // namespace

BENCHMARK_MAIN();
