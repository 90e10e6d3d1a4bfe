// Arbitrary log contents through the visit log: afterwards the log is always
// its old bytes up to the first Ctrl-Z of its last 128 (or all of them), and
// then exactly one record.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fake_clock.h"
#include "log/visit_log.h"
#include "memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string before(reinterpret_cast<const char*>(data), size);
  MemoryFileSystem files;
  files.add("log", before);
  FakeClock clock(LocalTime{2025, 12, 31, 3, 23, 59, 59, 99});
  if (log_visit(files, clock)) {
    std::abort();
  }
  const std::size_t window_start = before.size() > 128 ? before.size() - 128 : 0;
  const std::size_t mark = before.find('\x1a', window_start);
  const std::size_t kept = mark == std::string::npos ? before.size() : mark;
  const std::string expected = before.substr(0, kept) + "Wednesday, 31.12.2025 - 23:59:59.99\r\n";
  if (files.contents("log") != expected || !files.all_closed()) {
    std::abort();
  }
  return 0;
}
