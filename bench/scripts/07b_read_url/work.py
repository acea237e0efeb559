# Files: the length of a 93 MB text file read whole.
import os

with open(os.environ["TS_BENCH_INPUT"], encoding="latin-1") as f:
    data = f.read()
print(len(data))
