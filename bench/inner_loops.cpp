// Micro-benchmarks of the two loops a run spends its own time in: the search
// for the next joke number and the writer's byte translation.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "byte_string.h"
#include "excerpt/joke_reader.h"
#include "excerpt/joke_start.h"
#include "memory_console.h"
#include "memory_file_system.h"
#include "platform/console_writer.h"

namespace {

// The search passes over this much text with digits that do not start a
// joke before it finds "12345.".
void joke_number_search(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) {
    text += "\x8f\xe0\xa8\xa2\xa5\xe2 1997 \xa3\xae\xa4 42\r\n";
  }
  text = "x" + text + "12345. joke";
  MemoryFileSystem files;
  files.add("anech.txt", text);
  FileHandle file = 0;
  files.open_existing("anech.txt", OpenMode::READ_WRITE, file);
  BreakFlag flag;
  for (auto _ : state) {
    // The jump reads at the offset, which leaves the file's own position
    // alone: every pass starts afresh.
    JokeReader reader(files, file, flag);
    reader.seek(1);
    ByteString number;
    benchmark::DoNotOptimize(find_joke_start(reader, number));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(joke_number_search)->Arg(256)->Arg(4096);

// 4 KiB of code page 866 text, a blank in every five bytes, and CR LF
// after every 70.
std::string excerpt_text() {
  std::string text;
  for (int i = 0; text.size() < 4096; ++i) {
    text += static_cast<char>(i % 5 == 0 ? ' ' : 0x80 + i % 48);
    if (i % 70 == 69) {
      text += "\r\n";
    }
  }
  return text;
}

// Code page 866 text with line ends, drawn a byte per statement as the
// excerpt draws it.
void writer_translation(benchmark::State& state) {
  const std::string text = excerpt_text();
  MemoryConsole terminal(ConsoleKind::ANSI_TERMINAL, 80);
  BreakFlag flag;
  ConsoleWriter writer(terminal, flag);
  writer.draw('\r');
  for (auto _ : state) {
    for (const char byte : text) {
      writer.draw(static_cast<std::uint8_t>(byte));
      benchmark::DoNotOptimize(writer.draw_break_if_pressed());
    }
    writer.sync();
    // Kept only for the pass: the terminal's record would grow without end.
    terminal.sent.clear();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(writer_translation);

// The same text drawn as the excerpt draws it: a run up to each CR, then the
// CR.
void writer_runs(benchmark::State& state) {
  const std::string text = excerpt_text();
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  MemoryConsole terminal(ConsoleKind::ANSI_TERMINAL, 80);
  BreakFlag flag;
  ConsoleWriter writer(terminal, flag);
  writer.draw('\r');
  for (auto _ : state) {
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t cr = std::min(text.find('\r', start), text.size() - 1);
      writer.draw(bytes + start, cr + 1 - start);
      benchmark::DoNotOptimize(writer.draw_break_if_pressed());
      start = cr + 1;
    }
    writer.sync();
    terminal.sent.clear();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(writer_runs);

}  // namespace

BENCHMARK_MAIN();
