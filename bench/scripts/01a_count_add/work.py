# Counting: ten million passes, each adding 1 to a local.
def work():
    x = 0
    for i in range(1, 10000001):
        x += 1
    return x

print(work())
