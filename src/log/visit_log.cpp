#include "log/visit_log.h"

#include <optional>

#include "log/end_mark.h"
#include "log/visit_record.h"

namespace {

// Cuts a trailing Ctrl-Z end mark off the log and returns where the new
// record will begin, if that is known. The search's own failures leave the
// log as it is.
std::optional<std::uint64_t> remove_end_mark(FileSystem& files, FileHandle log) {
  std::uint64_t size = 0;
  if (files.size(log, size) != FAILURE_NONE) {
    return std::nullopt;
  }
  const std::size_t window = size < END_MARK_WINDOW ? static_cast<std::size_t>(size)
                                                    : END_MARK_WINDOW;
  std::uint8_t tail[END_MARK_WINDOW];
  std::size_t got = 0;
  if (files.read_at(log, size - window, tail, window, got) != FAILURE_NONE || got != window) {
    return size;
  }
  const std::optional<std::uint64_t> cut = end_mark_cut(size, tail, window);
  if (cut && files.cut(log, *cut) == FAILURE_NONE) {
    return *cut;
  }
  return size;
}

// Writes the held record and closes the log; the close's error wins over the
// write's. A record that fell short is cut back out before the close, so the
// next run does not glue its line onto a broken one.
FailureCode write_and_close(FileSystem& files, FileHandle log, const VisitRecord& record,
                            std::optional<std::uint64_t> record_start) {
  std::size_t written = 0;
  FailureCode failure = files.write(log, record.bytes, record.size, written);
  if (failure == FAILURE_NONE && written < record.size) {
    failure = FAILURE_DISK_WRITE;
  }
  if (failure != FAILURE_NONE && written > 0 && record_start) {
    files.cut(log, *record_start);
  }
  const FailureCode closed = files.close(log);
  return closed != FAILURE_NONE ? closed : failure;
}

}  // namespace

Stop log_visit(FileSystem& files, Clock& clock) {
  FileHandle log = -1;
  const FailureCode opened = files.open_existing(LOG_FILE_NAME, OpenMode::append, log);
  std::optional<std::uint64_t> record_start;
  if (opened == FAILURE_NONE) {
    // Without a lock (a file system that has none) the run still logs.
    files.lock_exclusive(log);
    record_start = remove_end_mark(files, log);
  }
  if (Stop stop = check_io(opened, CheckLocation::log_open)) {
    return stop;
  }
  // One reading for date and time, so a visit at midnight gets one day.
  // The record is put together in the held buffer, which cannot fail; what
  // can fail is its way to the file, checked after the close.
  const VisitRecord record = format_visit_record(clock.now());
  return check_io(write_and_close(files, log, record, record_start), CheckLocation::log_close);
}
