# Unicode text search: ten caseless searches (casefold and find) for an
# absent word in a text of about 1,000,000 characters, one CJK character a
# line.
def work():
    t = ""
    for i in range(1, 21740):
        t += "The Quick Brown Fox jumps over the lazy dog " + chr(19968 + i % 500) + "\n"
    for _ in range(10):
        found = t.casefold().find("zebra".casefold()) + 1
    return "%d,%d" % (found, len(t))

print(work())
