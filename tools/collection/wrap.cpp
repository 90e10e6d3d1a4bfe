#include "collection/wrap.h"

#include <algorithm>
#include <vector>

#include "collection/format/collection_format.h"
#include "collection/paragraph_rows.h"
#include "collection/text_bytes.h"
#include "host/line_breaks.h"

namespace {

using Lines = std::vector<std::string_view>;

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

// What joins a line to the next in their paragraph: a blank, but nothing
// after a hyphen within a word ("какой-" and "нибудь" are one word again).
std::string_view joint(std::string_view before) {
  const bool hyphen = before.size() >= 2 && before.back() == '-' &&
                      !is_blank(before[before.size() - 2]) && before[before.size() - 2] != '-';
  return hyphen ? "" : " ";
}

std::size_t trimmed_size(std::string_view line) {
  const std::size_t last = line.find_last_not_of(BLANKS);
  return last == std::string_view::npos ? 0 : last + 1;
}

std::string_view trimmed(std::string_view line) {
  return line.substr(0, trimmed_size(line));
}

bool starts_with_capital(std::string_view line) {
  const std::size_t at = blanks_of(line);
  return at < line.size() && is_capital_letter(line[at]);
}

// Whether the `count` lines from `first` (all within lines) read as verse:
// each starts with a capital letter, all at one indent, and only the last
// may end a sentence.
bool capital_run(const Lines& lines, std::size_t first, std::size_t count) {
  const std::size_t last = first + count - 1;
  for (std::size_t k = first; k <= last; ++k) {
    if (!starts_with_capital(lines[k]) || blanks_of(lines[k]) != blanks_of(lines[first]) ||
        (k < last && ends_sentence(trimmed(lines[k])))) {
      return false;
    }
  }
  return true;
}

// Verse: three lines or more in a row that read so. Lines `first` and
// `first + 1` are among them.
bool in_verse(const Lines& lines, std::size_t first) {
  constexpr std::size_t RUN = 3;
  const bool with_one_before = first > 0 && capital_run(lines, first - 1, RUN);
  const bool with_one_after = first + RUN <= lines.size() && capital_run(lines, first, RUN);
  return with_one_before || with_one_after;
}

bool is_verse_line(const Lines& lines, std::size_t k) {
  return (k + 1 < lines.size() && in_verse(lines, k)) || (k > 0 && in_verse(lines, k - 1));
}

// Whether the paragraph of line k goes on in line k + 1. A verse line does
// not take the next that fits a row: the writer broke it there on purpose,
// however long the line.
bool goes_on(const Lines& lines, std::size_t k, std::size_t width) {
  if (k + 1 >= lines.size() || !continues(lines[k], lines[k + 1])) {
    return false;
  }
  return !(in_verse(lines, k) && trimmed_size(lines[k + 1]) <= width);
}

// Whether a line taken into a paragraph passes its words on to the next as
// well: a long one, wrapped by its writer, or one that had no room for the
// last word of the line before in front of it.
bool passes_on(std::string_view before, std::string_view line, std::size_t width) {
  const std::string_view text = trimmed(before);
  const std::size_t last_word = text.size() - (text.find_last_of(BLANKS) + 1);  // npos + 1 is 0
  return trimmed_size(line) >= PROSE_LINE || trimmed_size(line) + 1 + last_word > width;
}

// The last line of the paragraph that starts with line `first`, too wide.
std::size_t paragraph_end(const Lines& lines, std::size_t first, std::size_t width) {
  std::size_t last = first;
  while (goes_on(lines, last, width) &&
         (last == first || passes_on(lines[last - 1], lines[last], width))) {
    ++last;
  }
  return last;
}

// What the rows of a paragraph after its first start with: the blanks its
// second line starts with, or with one line its own, two more for verse (a
// verse line's rest reads as its rest, not as a line of its own). At most
// half a row.
std::string paragraph_indent(const Lines& lines, std::size_t first, std::size_t last,
                             std::size_t width) {
  const std::string_view line = lines[last > first ? first + 1 : first];
  std::string indent(line.substr(0, blanks_of(line)));
  if (last == first && is_verse_line(lines, first)) {
    indent += "  ";
  }
  indent.resize(std::min(indent.size(), width / 2));
  return indent;
}

Lines split_lines(std::string_view lines) {
  Lines split;
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = lines.find('\n', at);
    split.push_back(lines.substr(at, end - at));
    at = end + 1;
  }
  return split;
}

void end_row(std::string& out) {
  out += ROW_END;
}

// Where the paragraph's rows may start: where the host's line breaking
// allows, except before a sentence dash, one after a blank inside a line
// ("word - word"), which stays on the row of the word before it: a row
// starting with a dash would read as a speaker's dash, the start of a new
// speaker's line.
void find_row_breaks(std::string_view text, std::string& breaks) {
  find_line_breaks(text, breaks);
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '-' && is_blank(text[i - 1])) {
      breaks[i] = '\0';
    }
  }
}

}  // namespace

void wrap_joke(std::string_view joke_lines, std::size_t width, std::size_t used, std::string& out) {
  const Lines lines = split_lines(joke_lines);
  std::string joined;
  std::string breaks;
  for (std::size_t k = 0; k < lines.size();) {
    const std::size_t room = width - (k == 0 ? used : 0);
    if (width == 0 || trimmed_size(lines[k]) <= room) {
      // Blanks at a row's end are not kept: on the screen they would count
      // towards its width all the same.
      out.append(width == 0 ? lines[k] : trimmed(lines[k]));
      end_row(out);
      ++k;
      continue;
    }
    const std::size_t last = paragraph_end(lines, k, width);
    joined.assign(trimmed(lines[k]));
    for (std::size_t next = k + 1; next <= last; ++next) {
      // A hanging indent's blanks give way to the joint.
      joined.append(joint(joined)).append(trimmed(lines[next]).substr(blanks_of(lines[next])));
    }
    const std::string indent = paragraph_indent(lines, k, last, width);
    find_row_breaks(joined, breaks);
    set_paragraph(joined, RowShape{width, k == 0 ? used : 0, indent}, breaks, out);
    k = last + 1;
  }
}
