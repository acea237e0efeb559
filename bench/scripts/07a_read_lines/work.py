# Files: the count of lines and of their characters (line ends included) of
# a 93 MB text file, iterating over its lines.
import os


def work(path):
    count = 0
    chars = 0
    with open(path, encoding="latin-1") as f:
        for line in f:
            count += 1
            chars += len(line)
    return count, chars


print("%d %d" % work(os.environ["TS_BENCH_INPUT"]))
