#!/usr/bin/python3
# The peers of bench_field_layout on the same 1 MB of text (the benchmark's
# 20,000 paragraphs, drawn from the same Mersenne Twister seed): Pango
# (through python3-gi) laying it out in DejaVu Sans at 12 pixels, wrapped
# at words to the field's layout width, the best of RUNS; and hb-shape
# shaping it line by line, the whole command.
#   /usr/bin/python3 bench/field_layout_peer.py [RUNS] [WIDTH]
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

WORDS = ["the", "field", "holds", "text", "of", "many", "lines", "which", "wrap", "at", "spaces", "and",
         "are", "laid", "out", "once", "a", "card", "stack", "button", "script", "while", "typing", "into",
         "middle", "page", "scrolls", "down", "quick", "brown", "fox", "jumps", "over", "lazy", "dog"]
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


class MersenneTwister:
    # The 32-bit generator, seeded as std::mt19937(seed) is.
    def __init__(self, seed):
        self.mt = [seed & 0xFFFFFFFF]
        for i in range(1, 624):
            self.mt.append((1812433253 * (self.mt[-1] ^ (self.mt[-1] >> 30)) + i) & 0xFFFFFFFF)
        self.index = 624

    def __call__(self):
        if self.index >= 624:
            for i in range(624):
                y = (self.mt[i] & 0x80000000) | (self.mt[(i + 1) % 624] & 0x7FFFFFFF)
                self.mt[i] = self.mt[(i + 397) % 624] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)
            self.index = 0
        y = self.mt[self.index]
        self.index += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        return y ^ (y >> 18)


def megabyte_of_text():
    random = MersenneTwister(38)
    lines = []
    for _ in range(20000):
        target, line = 20 + random() % 65, ""
        while len(line) < target:
            if line:
                line += " "
            line += WORDS[random() % len(WORDS)]
        lines.append(line)
    return "\n".join(lines)


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    width = int(sys.argv[2]) if len(sys.argv) > 2 else 464
    text = megabyte_of_text()
    print("bytes", len(text))
    fontmap = PangoCairo.FontMap.get_default()
    context = fontmap.create_context()
    desc = Pango.FontDescription.from_string("DejaVu Sans")
    desc.set_absolute_size(12 * Pango.SCALE)
    def layout_of(paragraph):
        layout = Pango.Layout.new(context)
        layout.set_font_description(desc)
        layout.set_width(width * Pango.SCALE)
        layout.set_wrap(Pango.WrapMode.WORD)
        layout.set_text(paragraph, -1)
        return layout

    # One layout a paragraph, as the field keeps its paragraphs.
    paragraphs = text.split("\n")
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        lines = height = 0
        for paragraph in paragraphs:
            layout = layout_of(paragraph)
            height += layout.get_pixel_extents()[1].height
            lines += layout.get_line_count()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print("pango, a layout a paragraph: %.1f ms, %d lines, height %d" % (best * 1000, lines, height))
    # The whole text as one layout, once (it takes far longer).
    start = time.perf_counter()
    layout = layout_of(text)
    logical = layout.get_pixel_extents()[1]
    print("pango, one layout of the whole text: %.1f ms, %d lines, height %d"
          % ((time.perf_counter() - start) * 1000, layout.get_line_count(), logical.height))
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(text)
        path = f.name
    try:
        best = None
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run(["hb-shape", "--no-glyph-names", "--text-file=" + path, FONT],
                           check=True, stdout=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
            best = elapsed if best is None else min(best, elapsed)
        print("hb-shape line by line %.1f ms (whole command)" % (best * 1000))
    finally:
        os.unlink(path)


if __name__ == "__main__":
    main()
