// The engine's random generator: the drand48 sequence of a seed (checked
// against the C library's own drand48), reseeding and the "any" draw.

#include "script/random.h"
#include "foundation_support.h"

#include "system/system.h"

#include <climits>
#include <cstdlib>

TEST(RandomTest, FollowsTheDrand48SequenceOfTheSeed)
{
    const int32_t t_seeds[] = {0, 1, -1, 123456789, INT32_MIN, INT32_MAX};
    for (int32_t t_seed : t_seeds)
    {
        SCOPED_TRACE(t_seed);
        Tsrandomseed = t_seed;
        TsU_srand();
        srand48(t_seed);
        for (int i = 0; i < 20; i++)
            EXPECT_EQ(TsU_drand(), drand48()) << "draw " << i;
    }
    Tsrandomseed = 0;
}

TEST(RandomTest, ReseedingRepeatsTheSequence)
{
    Tsrandomseed = 42;
    TsU_srand();
    double t_first[5];
    for (double &t_value : t_first)
        t_value = TsU_drand();
    TsU_srand();
    for (double t_value : t_first)
        EXPECT_EQ(TsU_drand(), t_value);
    Tsrandomseed = 0;
}

TEST(RandomTest, DrawsStayInTheirRanges)
{
    Tsrandomseed = 7;
    TsU_srand();
    for (int i = 0; i < 1000; i++)
    {
        double t_value = TsU_drand();
        EXPECT_GE(t_value, 0.0);
        EXPECT_LT(t_value, 1.0);
        EXPECT_EQ(TsU_any(1), 0u);
        EXPECT_LT(TsU_any(3), 3u);
    }
    Tsrandomseed = 0;
}

TEST(RandomTest, StartUpSeedIsTheSeedInUse)
{
    // The start-up seed reads the time and the process id.
    script_test::StartFoundation();
    if (Tssystem == nullptr)
    {
        ASSERT_TRUE(TsS_init());
    }
    TsU_initrandom();
    int32_t t_seed = Tsrandomseed;
    double t_value = TsU_drand();
    TsU_srand();
    EXPECT_EQ(TsU_drand(), t_value);
    EXPECT_EQ(Tsrandomseed, t_seed);
    Tsrandomseed = 0;
}
