# The input of the file workloads: about 93 MB of text in lines of three to
# fifteen words and a number, the same every time; written to argv[1].
import random
import sys

random.seed(7)
WORDS = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda", "mu"]
with open(sys.argv[1], "w", encoding="latin-1", newline="\n") as out:
    total = 0
    i = 0
    while total < 93000000:
        line = " ".join(random.choice(WORDS) for _ in range(random.randint(3, 15))) + " %d\n" % i
        out.write(line)
        total += len(line)
        i += 1
