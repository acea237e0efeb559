#!/usr/bin/env python3
# Generates statistics.tsv: lists of numbers with their statistics from
# Python's statistics module, which computes exactly (in fractions) and
# rounds once, so it is an independent check of the engine's double sums.
# Columns: name, the values (comma-separated, shortest round-trip form),
# mean, median, population std dev, sample std dev, population variance,
# sample variance, geometric mean, harmonic mean; "-" where the module
# gives no value (sample forms of one value, means of non-positive values).
# Usage: python3 gen_statistics.py > statistics.tsv
import random
import statistics

def cell(f, values):
    try:
        return repr(float(f(values)))
    except (statistics.StatisticsError, ValueError):
        return '-'

random.seed(20261226)
tables = [
    ('one value', [4.0]),
    ('two values', [1.0, 3.0]),
    ('odd count', [5.0, 1.0, 3.0]),
    ('even count', [1.0, 3.0, 2.0, 4.0]),
    ('equal values', [7.25] * 9),
    ('negatives', [-3.5, 2.0, -1.25, 8.0, 0.0]),
    ('tenths', [0.1] * 10),
    ('large offset', [1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4]),
    ('wide range', [1e-8, 1.0, 1e8, 12345.678]),
    ('integers', [float(i) for i in range(1, 101)]),
]
for n in (7, 50, 333, 1000):
    tables.append(('uniform %d' % n, [round(random.uniform(0.5, 1000.0), 6) for _ in range(n)]))
for n in (20, 500):
    tables.append(('gauss %d' % n, [round(random.gauss(100.0, 15.0), 4) for _ in range(n)]))

functions = [statistics.fmean, statistics.median, statistics.pstdev, statistics.stdev,
             statistics.pvariance, statistics.variance, statistics.geometric_mean,
             statistics.harmonic_mean]
for name, values in tables:
    row = [name, ','.join(repr(v) for v in values)]
    row += [cell(f, values) for f in functions]
    print('\t'.join(row))
