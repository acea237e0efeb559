#!/usr/bin/env python3
# Writes regex.tsv: patterns matched against subjects by Python's re module,
# limited to what PCRE and re agree on (classes, anchors, captures,
# alternation, repetition, case-insensitivity). Each row: pattern, flags
# ("i" caseless, "-" not), subject, and "nomatch" or the spans of slot 0 and
# every capture as start,end pairs joined by ";" (-1,-1 for a capture that
# took no part). Run: python3 gen_regex.py > regex.tsv
import re

CASES = [
    (r"abc", "-", ["abc", "xabcx", "ab", "ABC"]),
    (r"abc", "i", ["ABC", "aBc", "xAbCx", "ab"]),
    (r"^abc", "-", ["abc", "xabc", "abcabc"]),
    (r"abc$", "-", ["abc", "abcx", "xxabc"]),
    (r"^$", "-", ["", "a"]),
    (r"a.c", "-", ["abc", "a-c", "ac", "a\u00e9c"]),
    (r"\d+", "-", ["abc123def", "no digits", "9"]),
    (r"\D+", "-", ["123abc456", "789"]),
    (r"\w+", "-", ["  hello_world42 !", "!!!"]),
    (r"\W+", "-", ["abc, def", "abc"]),
    (r"\s+", "-", ["a \t b", "ab"]),
    (r"\S+", "-", ["   xyz  ", "   "]),
    (r"\bfoo\b", "-", ["a foo b", "afoo b", "foo"]),
    (r"\Bfoo", "-", ["afoo", "foo"]),
    (r"[abc]+", "-", ["xxbcaxx", "xyz"]),
    (r"[^abc]+", "-", ["abxyzc", "abc"]),
    (r"[a-f0-9]+", "-", ["zz3fa9zz", "ghij"]),
    (r"[A-Z]+", "i", ["hello", "123"]),
    (r"(a)(b)(c)", "-", ["abc", "xabcx"]),
    (r"(a)|(b)", "-", ["b", "a", "c"]),
    (r"(x)?y", "-", ["y", "xy"]),
    (r"(\d+)-(\d+)", "-", ["tel 555-1234 ok", "555"]),
    (r"cat|dog|bird", "-", ["a dog here", "a cow"]),
    (r"(cat|dog)s?", "-", ["cats", "dog", "cow"]),
    (r"a*", "-", ["", "aaa", "baaa"]),
    (r"a+?", "-", ["aaa"]),
    (r"a{2,3}", "-", ["a", "aa", "aaaa"]),
    (r"a{3}", "-", ["aa", "aaaa"]),
    (r"(ab)+", "-", ["ababab", "ab", "ba"]),
    (r"(a(b(c)))", "-", ["abc"]),
    (r"(?:ab)(c)", "-", ["abc"]),
    (r"(\w)\1", "-", ["abccd", "abcd"]),
    (r"x(?=y)", "-", ["xy", "xz"]),
    (r"x(?!y)", "-", ["xy", "xz"]),
    (r"colou?r", "i", ["COLOR", "Colour", "colr"]),
    (r"\.", "-", ["a.b", "ab"]),
    (r"\$\d+\.\d{2}", "-", ["cost $12.50 now", "$12.5"]),
    (r"[.]", "-", ["a.b"]),
    (r"^(\w+)\s(\w+)$", "-", ["hello world", "hello  world", "one"]),
    (r"[[:digit:]]+", "-", ["ab12"]),
    (r"[[:alpha:]]+", "-", ["12ab34"]),
    (r"\t", "-", ["a\tb"]),
    (r"(?i)abc", "-", ["ABC"]),
    (r"a|", "-", ["b"]),
]

# re spells the POSIX classes differently; these are the equivalents.
PYTHON_FORM = {
    r"[[:digit:]]+": r"[0-9]+",
    r"[[:alpha:]]+": r"[A-Za-z]+",
}

for pattern, flags, subjects in CASES:
    compiled = re.compile(PYTHON_FORM.get(pattern, pattern), re.IGNORECASE if flags == "i" else 0)
    for subject in subjects:
        if not subject.isascii() and pattern != r"a.c":
            continue
        m = compiled.search(subject)
        if m is None:
            result = "nomatch"
        else:
            spans = [m.span(0)] + [m.span(g) for g in range(1, compiled.groups + 1)]
            result = ";".join("%d,%d" % s for s in spans)
        print("%s\t%s\t%s\t%s" % (pattern, flags, subject.encode("unicode_escape").decode("ascii"), result))
