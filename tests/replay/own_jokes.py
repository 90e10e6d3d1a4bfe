#!/usr/bin/env python3
"""6,000 jokes of one to four lines, words drawn from a fixed list, as a
user's own fortune file beside fortunes-ru: written to mine.txt.

  python3 tests/replay/own_jokes.py
  jokes-collect -f --repeat -o mixed.txt /usr/share/games/fortunes/ru/*.u8 mine.txt
  jokes-collect --check mixed.txt; python3 tests/replay/never_first.py mixed.txt"""
import random
rng = random.Random(31)
words = "муж жена тёща кот пёс доктор студент профессор водка утро вечер дом работа деньги машина вовочка учитель урок поезд море".split()
out = []
for i in range(6000):
    lines = []
    for _ in range(rng.randint(1, 4)):
        lines.append(" ".join(rng.choice(words) for _ in range(rng.randint(3, 8))).capitalize() + ".")
    lines[0] = f"Шутка {i}: " + lines[0]
    out.append("\n".join(lines))
open("mine.txt", "w").write("\n%\n".join(out) + "\n")
