// The check every benchmark makes of the engine operations it times: a
// failed one ends the run, since the timings after it would mean nothing.

#ifndef TS_BENCH_BENCH_CHECK_H
#define TS_BENCH_BENCH_CHECK_H

#include <cstdio>
#include <cstdlib>

#define BENCH_CHECK(p_expression)                                                         \
    do                                                                                     \
    {                                                                                      \
        if (!(p_expression))                                                               \
        {                                                                                  \
            fprintf(stderr, "%s:%d: %s failed\n", __FILE__, __LINE__, #p_expression);      \
            abort();                                                                       \
        }                                                                                  \
    } while (0)

#endif
