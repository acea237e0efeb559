// Interval lists (merging of overlapping and touching ranges, containment)
// and the statistics steps.

#include "script/intervals.h"
#include "foundation_support.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

using namespace script_test;

namespace
{
// The list starts as a null pointer with a count of 0. Including ranges updates both members, and
// TearDown releases whatever array m_ranges then points at.
class IntervalsTest : public ::testing::Test
{
protected:
    void SetUp() override { StartFoundation(); }
    void TearDown() override { TsMemoryDeleteArray(m_ranges); }

    // A failed ASSERT here returns from this helper only; the calling test goes on with the list
    // as it stands.
    void Include(int32_t p_from, int32_t p_to) { ASSERT_TRUE(TsU_disjointrangeinclude(m_ranges, m_count, p_from, p_to)); }
    // The list as "from..to" texts separated by spaces.
    std::string List() const
    {
        std::string t_text;
        for (int i = 0; i < m_count; i++)
            t_text += (i > 0 ? " " : "") + std::to_string(m_ranges[i].from) + ".." + std::to_string(m_ranges[i].to);
        return t_text;
    }

    TsInterval *m_ranges = nullptr;
    int m_count = 0;
};
} // namespace

TEST_F(IntervalsTest, IncludeMergesOverlappingAndTouchingRanges)
{
    struct Step
    {
        int32_t from, to;
        const char *list;
    };
    // The rows build on one another: each text is the list after all the ranges so far, so a row
    // cannot be moved or dropped alone. Bounds are whole numbers, so 4..4 joins 1..3 to 5..7,
    // while 9..20 stays apart from 0..7 because 8 is in neither.
    const Step t_steps[] = {
        {1, 3, "1..3"},
        {5, 7, "1..3 5..7"},
        {2, 2, "1..3 5..7"},
        {10, 12, "1..3 5..7 10..12"},
        {4, 4, "1..7 10..12"},         // touches both neighbours
        {-5, -2, "-5..-2 1..7 10..12"}, // before everything
        {0, 0, "-5..-2 0..7 10..12"},   // touches 1..7 only
        {9, 20, "-5..-2 0..7 9..20"},   // swallows 10..12
        {-10, 30, "-10..30"},
    };
    for (const Step &t_step : t_steps)
    {
        SCOPED_TRACE(std::to_string(t_step.from) + ".." + std::to_string(t_step.to));
        Include(t_step.from, t_step.to);
        EXPECT_EQ(List(), t_step.list);
    }
}

TEST_F(IntervalsTest, IncludeIntoSeveralRangesAtOnce)
{
    Include(1, 3);
    Include(5, 7);
    Include(0, 10);
    EXPECT_EQ(List(), "0..10");
}

TEST_F(IntervalsTest, RangesAtTheEndsOfTheIntegersDoNotOverflow)
{
    Include(INT32_MAX, INT32_MAX);
    Include(INT32_MIN, INT32_MIN);
    EXPECT_EQ(List(), std::to_string(INT32_MIN) + ".." + std::to_string(INT32_MIN) + " " + std::to_string(INT32_MAX) + ".." +
                          std::to_string(INT32_MAX));
    // This range overlaps neither single value but touches both, so three ranges become one that
    // covers every int32_t.
    Include(INT32_MIN + 1, INT32_MAX - 1);
    EXPECT_EQ(List(), std::to_string(INT32_MIN) + ".." + std::to_string(INT32_MAX));
}

TEST_F(IntervalsTest, Contains)
{
    EXPECT_FALSE(TsU_disjointrangecontains(m_ranges, m_count, 0));
    Include(1, 3);
    Include(5, 7);
    Include(100, 200);
    struct Case
    {
        int32_t value;
        bool inside;
    };
    // Both ends of a range belong to it. The cases probe each bound and the value just outside it,
    // such as 3 and 4, or 99 and 100.
    const Case t_cases[] = {{0, false}, {1, true}, {3, true}, {4, false}, {5, true}, {7, true},
                            {8, false}, {99, false}, {100, true}, {150, true}, {200, true}, {201, false}};
    for (const Case &t_case : t_cases)
        EXPECT_EQ(TsU_disjointrangecontains(m_ranges, m_count, t_case.value), t_case.inside) << t_case.value;
}

TEST(StatisticsStepTest, StepsByFunction)
{
    // Values 1, 2, 6: mean 3, count 3.
    const double t_values[] = {1, 2, 6};
    struct Case
    {
        TsStatisticsFunction function;
        double auxiliary;
        double expected;
    };
    // The expected values are the bare sums, before any division or root: the squared deviations 4
    // + 1 + 9 serve variance and standard deviation alike. The auxiliary is the mean for the
    // deviations and the count for the geometric mean, whose steps multiply the cube roots of 1, 2
    // and 6.
    const Case t_cases[] = {
        {kTsStatisticsFunctionAverageDeviation, 3, 2 + 1 + 3},
        {kTsStatisticsFunctionHarmonicMean, 3, 1 + 0.5 + 1.0 / 6},
        {kTsStatisticsFunctionPopulationVariance, 3, 4 + 1 + 9},
        {kTsStatisticsFunctionPopulationStdDev, 3, 4 + 1 + 9},
        {kTsStatisticsFunctionSampleVariance, 3, 4 + 1 + 9},
        {kTsStatisticsFunctionSampleStdDev, 3, 4 + 1 + 9},
        {kTsStatisticsFunctionGeometricMean, 3, cbrt(12.0)},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(int(t_case.function));
        double t_accumulator = 0;
        for (uindex_t i = 0; i < 3; i++)
            TsU_dofunc(t_case.function, i, t_accumulator, t_values[i], t_case.auxiliary);
        EXPECT_DOUBLE_EQ(t_accumulator, t_case.expected);
    }
}

TEST(StatisticsStepTest, GeometricMeanStartsAfreshAtTheFirstElement)
{
    // The leftover 1234 must not enter the product: index 0 restarts it, leaving 4 to the power
    // 1/2, which is 2.
    double t_accumulator = 1234;
    TsU_dofunc(kTsStatisticsFunctionGeometricMean, 0, t_accumulator, 4, 2);
    EXPECT_DOUBLE_EQ(t_accumulator, 2);
    // Any other code leaves the accumulator alone.
    TsU_dofunc(1, 0, t_accumulator, 100, 2);
    EXPECT_DOUBLE_EQ(t_accumulator, 2);
}
