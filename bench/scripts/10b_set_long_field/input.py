# The input of the long field workloads: 1,000,000 lines of 79 characters
# (80 MB), words drawn from a fixed seed; written to argv[1].
import random
import sys

r = random.Random(5)
WORDS = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa"]
with open(sys.argv[1], "w", encoding="latin-1", newline="\n") as out:
    for _ in range(1000000):
        line = " ".join(r.choice(WORDS) for _ in range(13))
        out.write((line + " " * 80)[:79] + "\n")
