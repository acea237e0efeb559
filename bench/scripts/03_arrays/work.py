# Arrays: 100,000 inserts keyed by number, 100,000 reads, the keys and a
# sort of them.
def work():
    a = {}
    for i in range(1, 100001):
        a[i] = i
    total = 0
    for i in range(1, 100001):
        total += a[i]
    keys = sorted(a.keys())
    return "%d,%d,%d,%d" % (total, len(keys), keys[0], keys[-1])

print(work())
