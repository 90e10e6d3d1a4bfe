# Rows of one word that the wrapping made: rows that are no line of their
# joke in the input (the first file, the collection made with --wrap 0) and
# hold one word. The second file is the collection counted.
function body(row) {
  sub(/\r$/, "", row)
  sub(/[ \t]+$/, "", row)
  return row
}
function text(row) {
  sub(/^[0-9]+\. /, "", row)
  sub(/^[ \t]+/, "", row)
  return row
}
# The joke a row is in: its number, where a number after an empty row
# starts one.
function joke_of(row) {
  if (empty && match(row, /^[0-9]+\. /)) {
    joke = substr(row, 1, RLENGTH)
  }
  empty = row == ""
  return joke
}
FNR == 1 { empty = 1 }
FNR == NR { row = body($0); line[joke_of(row), text(row)] = 1; next }
{
  row = body($0)
  key = joke_of(row)
  row = text(row)
  if (row != "" && !((key, row) in line) && split(row, words, /[ \t]+/) == 1) {
    alone++
  }
}
END { print alone + 0 }
