#!/usr/bin/env python3
"""The peer of bench_html_text: Python's html.parser tokenising the same
HTML file (start and end tags with their attributes, text, character
references), its handlers doing nothing. Prints the best of five wall
times in seconds, and the number of tags it saw in the last run."""

import sys
import time
from html.parser import HTMLParser


class Counting(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = 0

    def handle_starttag(self, tag, attrs):
        self.tags += 1

    def handle_endtag(self, tag):
        self.tags += 1


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    best = None
    tags = 0
    for _ in range(5):
        parser = Counting()
        start = time.perf_counter()
        parser.feed(text)
        parser.close()
        elapsed = time.perf_counter() - start
        tags = parser.tags
        best = elapsed if best is None else min(best, elapsed)
    print(f"{best:.6f} {tags}")


if __name__ == "__main__":
    main()
