# Counting: ten million passes, each setting x to x + 1.
def work():
    x = 0
    for i in range(1, 10000001):
        x = x + 1
    return x

print(work())
