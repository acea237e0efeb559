# Chunks: the sum of the third word of each line of a 100,000-line text,
# taken by index from its list of lines.
def work():
    t = ""
    for i in range(1, 100001):
        t += "alpha beta " + str(i) + " gamma\n"
    lines = t.split("\n")
    total = 0
    for i in range(100000):
        total += int(lines[i].split()[2])
    return total

print(work())
