# The input of the field find workload: 1.2 MB of text in lines of 20 to 84
# characters of common words, one rare word ("zebra") near the end, the
# same every time; written to argv[1].
import random
import sys

WORDS = ["the", "field", "holds", "text", "of", "many", "lines", "which", "wrap", "at", "spaces", "and", "are",
         "laid", "out", "once", "a", "card", "stack", "button", "script", "while", "typing", "into", "middle",
         "page", "scrolls", "down", "quick", "brown", "fox", "jumps", "over", "lazy", "dog"]
r = random.Random(38)
lines = []
size = 0
while size < 1200000:
    target = 20 + r.randrange(65)
    words = []
    length = 0
    while length < target:
        word = WORDS[r.randrange(len(WORDS))]
        words.append(word)
        length += len(word) + 1
    line = " ".join(words)
    lines.append(line)
    size += len(line) + 1
lines[-3] += " zebra"
with open(sys.argv[1], "w", encoding="latin-1", newline="\n") as out:
    out.write("\n".join(lines))
