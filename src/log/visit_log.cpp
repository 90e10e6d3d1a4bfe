#include "log/visit_log.h"

#include <cstring>
#include <optional>

#include "log/end_mark.h"
#include "log/visit_record.h"

namespace {

// Where the new record begins, and what the end-mark cut took off, so that a
// record which cannot be written leaves the log exactly as it was.
struct LogEnd {
  std::optional<std::uint64_t> record_start;
  std::uint8_t removed[END_MARK_WINDOW] = {};
  std::size_t removed_size = 0;
};

// Cuts a trailing Ctrl-Z end mark off the log, to put a record of
// record_size bytes in its place. The search's own failures leave the log as
// it is; so does a record that could not be written where the mark was (the
// file-size limit), since putting the mark back would be a write past the
// limit too; so does a log that another program has changed since its size
// was read.
LogEnd remove_end_mark(FileSystem& files, FileHandle log, std::size_t record_size) {
  LogEnd end;
  std::uint64_t size = 0;
  if (files.size(log, size) != FAILURE_NONE) {
    return end;
  }
  end.record_start = size;
  const std::size_t window =
      size < END_MARK_WINDOW ? static_cast<std::size_t>(size) : END_MARK_WINDOW;
  // One byte more than the window: a byte read there was appended after the
  // size was taken, and the tail read is not the log's end.
  std::uint8_t tail[END_MARK_WINDOW + 1];
  std::size_t got = 0;
  if (files.read_at(log, size - window, tail, window + 1, got) != FAILURE_NONE || got != window) {
    return end;
  }
  const std::optional<std::uint64_t> cut = end_mark_cut(size, tail, window);
  if (cut && files.room_for(log, *cut + record_size) == FAILURE_NONE &&
      files.cut(log, size, *cut) == FAILURE_NONE) {
    end.record_start = *cut;
    end.removed_size = static_cast<std::size_t>(size - *cut);
    std::memcpy(end.removed, tail + window - end.removed_size, end.removed_size);
  }
  return end;
}

// Takes a record that did not reach the file whole back out, and puts back
// the end mark it replaced, so the next run does not glue its line onto a
// broken one. Lines others appended meanwhile are kept: the cut then leaves
// the log alone.
void undo_record(FileSystem& files, FileHandle log, const LogEnd& end, std::size_t written) {
  if (!end.record_start || (written > 0 && files.cut(log, *end.record_start + written,
                                                     *end.record_start) != FAILURE_NONE)) {
    return;
  }
  std::size_t put_back = 0;
  files.write(log, end.removed, end.removed_size, put_back);
}

// Writes the held record and closes the log; the close's error wins over the
// write's.
FailureCode write_and_close(FileSystem& files, FileHandle log, const VisitRecord& record,
                            const LogEnd& end) {
  std::size_t written = 0;
  FailureCode failure = files.write(log, record.bytes, record.size, written);
  if (failure == FAILURE_NONE && written < record.size) {
    failure = FAILURE_DISK_WRITE;
  }
  if (failure != FAILURE_NONE && (written > 0 || end.removed_size > 0)) {
    undo_record(files, log, end, written);
  }
  const FailureCode closed = files.close(log);
  return closed != FAILURE_NONE ? closed : failure;
}

}  // namespace

Stop log_visit(FileSystem& files, Clock& clock) {
  FileHandle log = -1;
  if (Stop stop = check_io(files.open_existing(LOG_FILE_NAME, OpenMode::APPEND, log),
                           CheckLocation::LOG_OPEN)) {
    return stop;
  }
  // Runs started together take turns from here to the close. Without a lock
  // (a file system that has none) the run still logs.
  files.lock_exclusive(log);
  // One reading for date and time, so a visit at midnight gets one day. The
  // record is put together in the held buffer, which cannot fail, before the
  // end mark is cut: the cut needs to know that the record fits where the
  // mark was. Its way to the file is checked after the close.
  const VisitRecord record = format_visit_record(clock.now());
  const LogEnd end = remove_end_mark(files, log, record.size);
  return check_io(write_and_close(files, log, record, end), CheckLocation::LOG_CLOSE);
}
