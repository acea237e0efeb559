// Interval lists (sorted, disjoint, non-adjacent integer ranges) and the
// per-element accumulation steps of the statistics functions.

#include "script/intervals.h"

#include <cmath>

// [SECTION] Interval lists

bool TsU_disjointrangeinclude(TsInterval *&x_ranges, int &x_count, int32_t p_from, int32_t p_to)
{
    int t_count = x_count > 0 ? x_count : 0;
    TsInterval *t_new;
    if (!TsMemoryNewArray(uindex_t(t_count) + 1, t_new))
        return false;

    // The sums are taken in 64 bits so that ranges at the ends of the
    // integers still compare as touching or not.
    int t_read = 0;
    int t_written = 0;
    // Intervals that end before the new range and do not touch it.
    while (t_read < t_count && int64_t(x_ranges[t_read].to) + 1 < p_from)
        t_new[t_written++] = x_ranges[t_read++];

    // Those that overlap or touch it merge into it.
    int32_t t_from = p_from;
    int32_t t_to = p_to;
    if (t_read < t_count && x_ranges[t_read].from < t_from)
        t_from = x_ranges[t_read].from;
    while (t_read < t_count && int64_t(x_ranges[t_read].from) - 1 <= t_to)
    {
        if (x_ranges[t_read].to > t_to)
            t_to = x_ranges[t_read].to;
        t_read++;
    }
    t_new[t_written].from = t_from;
    t_new[t_written].to = t_to;
    t_written++;

    while (t_read < t_count)
        t_new[t_written++] = x_ranges[t_read++];

    TsMemoryDeleteArray(x_ranges);
    x_ranges = t_new;
    x_count = t_written;
    return true;
}

bool TsU_disjointrangecontains(const TsInterval *p_ranges, int p_count, int32_t p_value)
{
    int t_low = 0;
    int t_high = p_count;
    while (t_low < t_high)
    {
        int t_middle = t_low + (t_high - t_low) / 2;
        if (p_value < p_ranges[t_middle].from)
            t_high = t_middle;
        else if (p_value > p_ranges[t_middle].to)
            t_low = t_middle + 1;
        else
            return true;
    }
    return false;
}

// [SECTION] Statistics steps

void TsU_dofunc(uint16_t p_function, uindex_t p_index, double &x_accumulator, double p_value, double p_auxiliary)
{
    switch (p_function)
    {
    case kTsStatisticsFunctionAverageDeviation:
        x_accumulator += fabs(p_value - p_auxiliary);
        break;
    case kTsStatisticsFunctionGeometricMean:
        if (p_index == 0)
            x_accumulator = 1.0;
        x_accumulator *= pow(p_value, 1.0 / p_auxiliary);
        break;
    case kTsStatisticsFunctionHarmonicMean:
        x_accumulator += 1.0 / p_value;
        break;
    case kTsStatisticsFunctionPopulationStdDev:
    case kTsStatisticsFunctionPopulationVariance:
    case kTsStatisticsFunctionSampleStdDev:
    case kTsStatisticsFunctionSampleVariance:
    {
        double t_deviation = p_value - p_auxiliary;
        x_accumulator += t_deviation * t_deviation;
        break;
    }
    default:
        break;
    }
}
