# Chunks: the sum of the third word of each line of a 100,000-line text,
# walking the lines.
def work():
    t = ""
    for i in range(1, 100001):
        t += "alpha beta " + str(i) + " gamma\n"
    total = 0
    for line in t.splitlines():
        total += int(line.split()[2])
    return total

print(work())
