# Text building: 1,000,000 appends of a counter and a comma to a local
# (str += str, which CPython grows in place).
def work():
    t = ""
    for i in range(1, 1000001):
        t += str(i) + ","
    return len(t)

print(work())
