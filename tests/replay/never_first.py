#!/usr/bin/env python3
"""Replays every start time of the day (hour, minute, second, hundredths) of
jokes against a collection and counts the different jokes that no run shows
first: a run starts with a joke when the number it finds after its jump is
that joke's own number, whole, with 20 CRs after it.

usage: never_first.py COLLECTION (about a minute for a 3 MB one)"""
import re
import sys

data = open(sys.argv[1], "rb").read()

# Where each run jumps: the seed from the clock, one step of the generator,
# a number below 65000, times 39.
slots = {}
for hour in range(24):
    for minute in range(60):
        low = hour * 256 + minute
        for second in range(60):
            for hundredths in range(100):
                seed = (((second * 256 + hundredths) << 16) | low) * 134775813 + 1
                r = ((seed & 0xFFFFFFFF) * 65000) >> 32
                slots[r] = slots.get(r, 0) + 1

# The joke numbers: a row starting with digits and a "." (not followed by a
# digit), first in the file or after a row of blanks only.
entries = []  # (start, dot)
previous_blank = True
at = 0
while at < len(data):
    end = data.find(b"\n", at)
    end = len(data) if end < 0 else end
    row = data[at:end].rstrip(b"\r") if end < len(data) else data[at:end]
    if row.endswith(b"\r"):
        row = row[:-1]
    m = re.match(rb"[0-9]+\.(?![0-9])", row)
    if previous_blank and m:
        entries.append((at, at + m.end() - 1))
    previous_blank = row.strip(b" \t") == b""
    at = end + 1

joke_of_dot = {}
jokes = {}
for i, (start, dot) in enumerate(entries):
    end = entries[i + 1][0] if i + 1 < len(entries) else len(data)
    letters = bytes(b for b in data[dot + 1:end] if b not in b" \t\r\n")
    joke_of_dot[dot] = jokes.setdefault(letters, len(jokes))

number = re.compile(rb"[0-9]+")
first = set()
stopped = cut = inside = 0
runs = 0
for r in sorted(slots):
    offset = r * 39
    count = slots[r]
    runs += count
    # The first run of digits whose next byte is ".", from the jump on.
    dot = None
    for m in number.finditer(data, offset):
        if m.end() < len(data) and data[m.end()] == ord("."):
            dot, begin = m.end(), m.start()
            break
    if dot is None or data.count(b"\r", dot + 1) < 20:
        stopped += count
        continue
    if begin == offset and offset > 0 and data[offset - 1] in b"0123456789":
        cut += count
        continue
    if dot not in joke_of_dot:
        inside += count
        continue
    first.add(joke_of_dot[dot])

print(f"joke numbers {len(entries)}, different jokes {len(jokes)}")
print(f"runs {runs}: stopped {stopped}, cut {cut}, inside a joke {inside}")
print(f"never first {len(jokes) - len(first)}")
