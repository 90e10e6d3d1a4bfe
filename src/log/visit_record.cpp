/*
 * Builds one log line from a single clock reading in a fixed buffer, with no way to report
 * failure. Pieces are appended in order through RecordText, which writes straight into the record
 * and keeps its size current; numbers pass through a ByteString first.
 */
#include "log/visit_record.h"

namespace {

class RecordText {
 public:
  explicit RecordText(VisitRecord& record) : record_(record) { record_.size = 0; }

  void add(std::uint8_t byte) {
    // A byte past the buffer's end is dropped silently.
    if (record_.size < RECORD_BUFFER_SIZE) {
      record_.bytes[record_.size++] = byte;
    }
  }
  void add(const char* text) {
    for (; *text != '\0'; ++text) {
      add(static_cast<std::uint8_t>(*text));
    }
  }
  void add(const ByteString& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      add(text.data()[i]);
    }
  }
  void add_decimal(unsigned value);

 private:
  VisitRecord& record_;
};

void append_decimal(ByteString& text, unsigned value) {
  // Ten digits hold the largest 32-bit value, 4294967295.
  char digits[10];
  int count = 0;
  // Digits come out lowest first, 42 as '2' then '4', so the second loop walks backwards. Testing
  // at the end lets 0 yield "0".
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) {
    text.append(static_cast<std::uint8_t>(digits[--count]));
  }
}

void RecordText::add_decimal(unsigned value) {
  ByteString text;
  append_decimal(text, value);
  add(text);
}

}  // namespace

ByteString two_digit_text(std::uint16_t n) {
  ByteString text;
  if (n < 10) {
    text.append('0');
  }
  append_decimal(text, n);
  return text;
}

VisitRecord format_visit_record(const LocalTime& when) {
  VisitRecord record{};
  RecordText text(record);
  // The remainder keeps the index inside the table: 7 wraps to Sunday.
  text.add(DAY_NAMES[when.weekday % 7]);
  text.add(", ");
  text.add_decimal(when.day);
  text.add('.');
  text.add_decimal(when.month);
  text.add('.');
  text.add_decimal(when.year);
  text.add(" - ");
  text.add(two_digit_text(when.hour));
  text.add(':');
  text.add(two_digit_text(when.minute));
  text.add(':');
  text.add(two_digit_text(when.second));
  text.add('.');
  text.add(two_digit_text(when.hundredths));
  text.add("\r\n");
  return record;
}
