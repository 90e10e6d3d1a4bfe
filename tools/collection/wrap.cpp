#include "collection/wrap.h"

#include <algorithm>
#include <vector>

#include "collection/line_breaks.h"
#include "collection/text_bytes.h"

namespace {

constexpr std::string_view LINE_END = "\r\n";

// Small letters of code page 866: Latin, Cyrillic а to п, р to я, and ё, є,
// ї, ў.
bool is_small_letter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'a' && byte <= 'z') || (byte >= 0xA0 && byte <= 0xAF) ||
         (byte >= 0xE0 && byte <= 0xEF) || byte == 0xF1 || byte == 0xF3 || byte == 0xF5 ||
         byte == 0xF7;
}

bool ends_sentence(std::string_view line) {
  const char last = line.back();
  return last == '.' || last == '!' || last == '?' || last == ':' || last == ';';
}

bool is_capital_letter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'A' && byte <= 'Z') || (byte >= 0x80 && byte <= 0x9F) || byte == 0xF0 ||
         byte == 0xF2 || byte == 0xF4 || byte == 0xF6;
}

// The columns of the blanks a line starts with, a TAB to the next multiple
// of 8 as a terminal puts it: an author line's two TABs never pass for a
// speaker's hanging indent of two blanks.
std::size_t indent_of(std::string_view line) {
  constexpr std::size_t TAB_STOP = 8;
  std::size_t columns = 0;
  for (const char c : line) {
    if (c == ' ') {
      ++columns;
    } else if (c == '\t') {
      columns += TAB_STOP - columns % TAB_STOP;
    } else {
      break;
    }
  }
  return columns;
}

std::size_t blanks_of(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && is_blank(line[at])) {
    ++at;
  }
  return at;
}

// The indent a line's own paragraph goes on at: its own, or past the
// speaker's dash "- " of a speaker's line, where the writer lined up the words that follow.
std::size_t hanging_indent(std::string_view line) {
  const std::size_t indent = indent_of(line);
  const std::string_view text = line.substr(blanks_of(line));
  if (text.size() > 2 && text[0] == '-' && text[1] == ' ') {
    return indent + 2;
  }
  return indent;
}

// "- это всего лишь книга?": a dash at a line's start that goes on with a
// small letter is a sentence dash carried over from the line before, not a
// speaker's dash opening a new speaker's line.
bool is_sentence_dash(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == '-') {
    ++at;
  }
  const std::size_t dashes = at;
  while (at < text.size() && is_blank(text[at])) {
    ++at;
  }
  return at > dashes && at < text.size() && is_small_letter(text[at]);
}

// "... быть. - М. Сервантес": a name after an initial or a stand-alone mark
// at a line's end is an attribution, and the sentence on the next line is
// another's.
bool ends_with_attribution(std::string_view line) {
  const std::size_t blank = line.find_last_of(BLANKS);
  if (blank == std::string_view::npos || blank == 0 || !is_capital_letter(line[blank + 1])) {
    return false;
  }
  const std::string_view before = line.substr(0, blank);
  const std::size_t start = before.find_last_of(BLANKS) + 1;  // npos + 1 is 0
  const std::string_view mark = before.substr(start);
  const bool initial = mark.size() == 2 && is_capital_letter(mark[0]) && mark[1] == '.';
  return initial || mark == "-" || mark == "--" || mark == "?";
}

// Whether next goes on with the sentence of line, the line before it. An
// indented line does so only at the paragraph's hanging indent: an author
// line or a quote indented further is a break the joke means.
bool continues(std::string_view line, std::string_view next) {
  if (line.empty() || next.empty()) {
    return false;
  }
  const std::size_t indent = indent_of(next);
  const std::string_view text = next.substr(blanks_of(next));
  if (text.empty() || (indent > 0 && (indent != hanging_indent(line) || text[0] == '-'))) {
    return false;
  }
  if (text[0] == '-') {
    return is_sentence_dash(text);
  }
  return is_small_letter(text[0]) ||
         (line.size() >= PROSE_LINE && !ends_sentence(line) && !ends_with_attribution(line));
}

// A text with its break flags, being cut into rows.
struct Text {
  std::string_view bytes;
  std::string_view breaks;
};

std::size_t trimmed_end(std::string_view bytes, std::size_t from, std::size_t to) {
  while (to > from && is_blank(bytes[to - 1])) {
    --to;
  }
  return to;
}

// Where the row that starts at `from` with `room` columns ends: the last
// break before which the text fits; from when none does. The row's end
// without its trailing blanks is kept as the row grows, so a long run of
// blanks is passed once.
std::size_t last_fitting_break(const Text& text, std::size_t from, std::size_t room) {
  std::size_t best = from;
  std::size_t end = from;
  for (std::size_t at = from + 1; at < text.bytes.size(); ++at) {
    if (!is_blank(text.bytes[at - 1])) {
      end = at;
    }
    if (end - from > room) {
      break;
    }
    if (text.breaks[at] != '\0' && end > from) {
      best = at;
    }
  }
  return best;
}

// The next break after from, looked for no farther than until: a row asks
// only whether its first word fits, so a line without breaks (megabytes of
// one word) costs a row's width a row, not the rest of the line.
std::size_t next_break(const Text& text, std::size_t from, std::size_t until) {
  const std::size_t end = std::min(until, text.bytes.size());
  std::size_t at = from + 1;
  while (at < end && text.breaks[at] == '\0') {
    ++at;
  }
  return at;
}

void end_row(std::string& out) {
  out += LINE_END;
}

// Cuts line into rows; the first starts after `column` columns. Every row
// but the last is written; the last is returned, for the caller to end or
// to carry on into the next line. Only a line that needs cutting is looked
// at for its breaks (into breaks).
std::string_view cut_rows(std::string_view line, std::size_t width, std::size_t column,
                          std::string& breaks, std::string& out) {
  // Blanks at a row's end are not kept: on the screen they would count
  // towards its width all the same.
  if (const std::size_t end = trimmed_end(line, 0, line.size()); end <= width - column) {
    return line.substr(0, end);
  }
  find_line_breaks(line, breaks);
  const Text text{line, breaks};
  const std::size_t line_end = trimmed_end(line, 0, line.size());
  std::size_t from = 0;
  for (;;) {
    const std::size_t room = width - column;
    if (const std::size_t end = std::max(from, line_end); end - from <= room) {
      return text.bytes.substr(from, end - from);
    }
    std::size_t cut = last_fitting_break(text, from, room);
    if (cut == from) {
      // The first word does not fit: it starts a row of its own if it fits
      // one, and only a word wider than a row is split.
      const std::size_t word =
          trimmed_end(text.bytes, from, next_break(text, from, from + width + 1)) - from;
      cut = word <= width && column > 0 ? from : from + room;
    }
    out.append(text.bytes.substr(from, trimmed_end(text.bytes, from, cut) - from));
    end_row(out);
    from = cut;
    while (from < text.bytes.size() && is_blank(text.bytes[from])) {
      ++from;
    }
    column = 0;
  }
}

// What joins what is left of a line to the next: a blank, but nothing after
// a hyphen within a word ("какой-" and "нибудь" are one word again).
std::string_view joint(std::string_view carried) {
  const bool hyphen = carried.size() >= 2 && carried.back() == '-' &&
                      !is_blank(carried[carried.size() - 2]) && carried[carried.size() - 2] != '-';
  return hyphen ? "" : " ";
}

std::vector<std::string_view> split_lines(std::string_view lines) {
  std::vector<std::string_view> split;
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = lines.find('\n', at);
    split.push_back(lines.substr(at, end - at));
    at = end + 1;
  }
  return split;
}

}  // namespace

void wrap_joke(std::string_view lines, std::size_t width, std::size_t used, std::string& out) {
  const std::vector<std::string_view> line = split_lines(lines);
  std::size_t column = used;
  std::string carried;  // what was left of the line before, going on in this one
  std::string joined;
  std::string breaks;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (width == 0) {
      out.append(line[i]);
      end_row(out);
      continue;
    }
    std::string_view text = line[i];
    if (!carried.empty()) {
      // A hanging indent's blanks give way to the joint.
      const std::string_view going_on = line[i].substr(blanks_of(line[i]));
      joined.assign(carried).append(joint(carried)).append(going_on);
      text = joined;
    }
    const std::size_t before = out.size();
    const std::string_view last = cut_rows(text, width, column, breaks, out);
    column = 0;
    if (out.size() != before && i + 1 < line.size() && continues(line[i], line[i + 1])) {
      carried.assign(last);
    } else {
      out.append(last);
      end_row(out);
      carried.clear();
    }
  }
}
