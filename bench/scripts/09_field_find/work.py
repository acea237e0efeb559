# Field find: the offset of a word near the end of 1.2 MB of text, found 100
# times from the start (and each time looked for again after it, where it is
# not); the second line gives one search from the start in microseconds.
import os
import time

with open(os.environ["TS_BENCH_INPUT"], encoding="latin-1") as f:
    text = f.read()
start = time.perf_counter()
for _ in range(100):
    at = text.find("zebra")
    again = text.find("zebra", at + 5)
elapsed = time.perf_counter() - start
print("char %d to %d" % (at + 1, at + 5))
print("%d us a search" % round(elapsed * 1e6 / 100))
