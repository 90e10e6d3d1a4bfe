# Rows of 20 columns or fewer that a row going on with their sentence (its
# first letter small) follows, and that are no line of the input: the first
# file is the collection made with --wrap 0, the second the one counted.
function body(row) {
  sub(/\r$/, "", row)
  sub(/ +$/, "", row)
  return row
}
function text(row) {
  sub(/^[0-9]+\. /, "", row)
  sub(/^[ \t]+/, "", row)
  return row
}
FNR == NR { line[text(body($0))] = 1; next }
{
  row = body($0)
  if (length(previous) > 0 && length(previous) <= 20 && row ~ /^[a-z\240-\257\340-\357\361\363\365\367]/ &&
      !(text(previous) in line)) {
    orphans++
  }
  previous = row
}
END { print orphans + 0 }
