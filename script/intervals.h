// Two small numeric helpers of the script layer: sorted lists of disjoint
// integer ranges (the page ranges of a print job) and the per-element steps
// of the statistics functions, which their callers finish themselves.

#ifndef TS_SCRIPT_INTERVALS_H
#define TS_SCRIPT_INTERVALS_H

#include "foundation/foundation.h"
#include "script/function_codes.h"

// A range of integers, both ends included.
struct TsInterval
{
    int32_t from;
    int32_t to;
};

// [SECTION] Interval lists
// A list is a block of the memory helpers holding [count] intervals sorted
// by from, disjoint and never adjacent (none starts right after the end of
// the one before it); null with a count of 0 is the empty list.

// Adds from..to ([p_from] not above [p_to]) to the list, merging every
// interval it overlaps or touches. The list is rebuilt into a new block and
// the old one freed; false, with the list unchanged, when the new block
// cannot be made.
bool TsU_disjointrangeinclude(TsInterval *&x_ranges, int &x_count, int32_t p_from, int32_t p_to);
// Whether some interval of the list holds [p_value].
bool TsU_disjointrangecontains(const TsInterval *p_ranges, int p_count, int32_t p_value);

// [SECTION] Statistics steps

// The statistics a step serves; the values are the functions' keyword codes.
enum TsStatisticsFunction : uint16_t
{
    kTsStatisticsFunctionAverageDeviation = kTsFunctionAverageDeviation,
    kTsStatisticsFunctionGeometricMean = kTsFunctionGeometricMean,
    kTsStatisticsFunctionHarmonicMean = kTsFunctionHarmonicMean,
    kTsStatisticsFunctionPopulationStdDev = kTsFunctionPopulationStdDev,
    kTsStatisticsFunctionPopulationVariance = kTsFunctionPopulationVariance,
    kTsStatisticsFunctionSampleStdDev = kTsFunctionSampleStdDev,
    kTsStatisticsFunctionSampleVariance = kTsFunctionSampleVariance,
};

// One step of [p_function] over the element [p_value] at [p_index]
// (0-based), folded into [x_accumulator] (which callers start at 0).
// [p_auxiliary] is the mean of all elements, or their count for the
// geometric mean. The deviation steps add |x - mean|, the variance and
// standard deviation steps (x - mean) squared, the harmonic mean 1 / x and
// the geometric mean multiplies by x to the power 1 / count, starting from 1
// at index 0 whatever the accumulator held. Other codes leave it alone.
void TsU_dofunc(uint16_t p_function, uindex_t p_index, double &x_accumulator, double p_value, double p_auxiliary);

#endif
